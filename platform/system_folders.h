// Where Windows keeps things: the system directory and the shell's special folders.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// CSIDL values of the shell folders the installer uses.
constexpr int kCsidlPrograms = 2;
constexpr int kCsidlDesktopDirectory = 16;

class SystemFolders {
 public:
  virtual ~SystemFolders() = default;
  // GetSystemDirectoryA; empty when it fails.
  virtual std::string SystemDirectory() = 0;
  // SHGetSpecialFolderLocation (owned by `owner_window`, 0 for none) and
  // SHGetPathFromIDListA; nullopt when the folder cannot be resolved.
  virtual std::optional<std::string> SpecialFolder(int csidl, uintptr_t owner_window) = 0;
};

SystemFolders& Folders();
// Installs `folders` (not owned); nullptr returns to the real ones.
void SetSystemFolders(SystemFolders* folders);
SystemFolders& NativeSystemFolders();

}  // namespace platform
