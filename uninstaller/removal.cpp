#include "uninstaller/removal.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "platform/file_system.h"
#include "platform/text.h"

namespace {

std::string ParentOf(const std::string& path) {
  const auto cut = path.find_last_of('\\');
  return cut == std::string::npos ? "" : path.substr(0, cut);
}

bool SamePath(const std::string& a, const std::string& b) {
  return platform::CompareTextLocale(a, b) == 0;
}

// True when `path` lies strictly inside `dir`.
bool Inside(const std::string& path, const std::string& dir) {
  return path.size() > dir.size() + 1 && path[dir.size()] == '\\' &&
         SamePath(path.substr(0, dir.size()), dir);
}

bool DeleteListed(const std::string& path) {
  platform::FileSystem& fs = platform::Files();
  const auto attrs = fs.Attributes(path);
  if (!attrs) return true;  // already gone
  if ((*attrs & platform::kAttrDirectory) != 0) return false;
  if ((*attrs & platform::kAttrReadOnly) != 0) {
    fs.SetAttributes(path, *attrs & ~platform::kAttrReadOnly);
  }
  return fs.Erase(path);
}

}  // namespace

bool IsSafeFullPath(const std::string& path) {
  if (path.size() < 4 || !std::isalpha(static_cast<unsigned char>(path[0])) || path[1] != ':' ||
      path[2] != '\\') {
    return false;
  }
  size_t start = 3;
  while (start <= path.size()) {
    const size_t end = std::min(path.find('\\', start), path.size());
    const std::string part = path.substr(start, end - start);
    if (part == ".." || part.empty()) return false;
    start = end + 1;
  }
  return true;
}

RemovalResult RemoveInstallation(const UninstallLogFile& log, const std::string& log_path,
                                 const std::vector<std::string>& keep) {
  RemovalResult result;
  const std::string uninst_dir = ParentOf(log_path);
  const std::string install_dir = ParentOf(uninst_dir);

  // Directories that may become empty: each listed item's folder and, inside the install
  // directory, every folder between it and the install directory.
  std::set<std::string> candidates;
  for (const std::string& path : log.paths) {
    if (!IsSafeFullPath(path)) {
      result.refused.push_back(path);
      continue;
    }
    if (!DeleteListed(path)) {
      result.not_deleted.push_back(path);
      continue;
    }
    for (std::string dir = ParentOf(path); !dir.empty(); dir = ParentOf(dir)) {
      candidates.insert(dir);
      if (!Inside(dir, install_dir)) break;
    }
  }

  platform::FileSystem& fs = platform::Files();
  if (result.not_deleted.empty()) {
    fs.Erase(log_path);
  } else {
    WriteUninstallLog(log_path, {log.header, result.not_deleted});
  }
  candidates.insert(uninst_dir);
  std::vector<std::string> deepest_first(candidates.begin(), candidates.end());
  std::sort(deepest_first.begin(), deepest_first.end(),
            [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  for (const std::string& dir : deepest_first) {
    const bool kept = std::any_of(keep.begin(), keep.end(),
                                  [&dir](const std::string& k) { return SamePath(k, dir); });
    // RemoveDir only ever removes an empty directory.
    if (!kept && IsSafeFullPath(dir)) fs.RemoveDir(dir);
  }
  return result;
}
