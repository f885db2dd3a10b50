#include "platform/file_system.h"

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

}  // namespace platform
