#include "platform/file_name.h"

#include "platform/text.h"

namespace platform {

namespace {
size_t NameStart(std::string_view path) {
  const size_t sep = path.find_last_of("\\:");
  return sep == std::string_view::npos ? 0 : sep + 1;
}
}  // namespace

std::string ExtractFileDir(std::string_view path) {
  const size_t start = NameStart(path);
  if (start == 0) return "";
  // "C:\setup.exe" keeps "C:\" as Windows does; callers drop the backslash themselves.
  const bool root = start >= 2 && path[start - 1] == '\\' && path[start - 2] == ':';
  return std::string(path.substr(0, path[start - 1] == '\\' && !root ? start - 1 : start));
}

std::string ExtractFileName(std::string_view path) {
  return std::string(path.substr(NameStart(path)));
}

std::string ChangeFileExt(std::string_view path, std::string_view ext) {
  const size_t start = NameStart(path);
  const size_t dot = path.find_last_of('.');
  const size_t end = dot != std::string_view::npos && dot >= start ? dot : path.size();
  return std::string(path.substr(0, end)) + std::string(ext);
}

std::optional<std::string> PathInside(std::string_view path, std::string_view dir) {
  if (dir.empty() || path.size() < dir.size() ||
      CompareTextAscii(path.substr(0, dir.size()), dir) != 0 ||
      (path.size() > dir.size() && path[dir.size()] != '\\')) {
    return std::nullopt;
  }
  return std::string(path.substr(dir.size()));
}

}  // namespace platform
