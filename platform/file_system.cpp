#include "platform/file_system.h"

#include "platform/exceptions.h"

namespace platform {
namespace {
FileSystem* installed = nullptr;
}

FileSystem& Files() {
  return installed != nullptr ? *installed : NativeFileSystem();
}

void SetFileSystem(FileSystem* fs) {
  installed = fs;
}

void ForceDirectories(const std::string& path) {
  std::string dir = path;
  while (!dir.empty() && dir.back() == '\\') dir.pop_back();
  if (dir.empty() || Files().DirExists(dir)) return;
  const auto slash = dir.find_last_of('\\');
  // A bare drive ("C:") or a name without parent ends the climb.
  if (slash != std::string::npos && slash > 0 &&
      !(slash == 2 && dir[1] == ':' && dir.size() == 2)) {
    ForceDirectories(dir.substr(0, slash));
  }
  if (dir.size() == 2 && dir[1] == ':') return;
  Files().MakeDir(dir);
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
  try {
    auto file = Files().Open(path, FileMode::Read);
    std::string text;
    char buf[4096];
    for (int32_t n; (n = file->Read(buf, sizeof buf)) > 0;) text.append(buf, buf + n);
    return text;
  } catch (const EStreamError&) {
    return std::nullopt;
  }
}

bool WriteWholeFile(const std::string& path, std::string_view text) {
  try {
    auto file = Files().Open(path, FileMode::Create);
    const auto size = static_cast<int32_t>(text.size());
    return file->Write(text.data(), size) == size;
  } catch (const EStreamError&) {
    return false;
  }
}

}  // namespace platform
