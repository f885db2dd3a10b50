// Where Windows keeps things: the system directory, as this program and as 64-bit programs
// see it, and the shell's special folders.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// CSIDL values of the shell folders the installer uses.
constexpr int kCsidlPrograms = 2;
constexpr int kCsidlDesktopDirectory = 16;
constexpr int kCsidlStartMenu = 0x0B;
// The same folders for every account of the machine.
constexpr int kCsidlCommonStartMenu = 0x16;
constexpr int kCsidlCommonPrograms = 0x17;
constexpr int kCsidlCommonDesktopDirectory = 0x19;

class SystemFolders {
 public:
  virtual ~SystemFolders() = default;
  // GetSystemDirectory; empty when it fails.
  virtual std::string SystemDirectory() = 0;
  // SHGetSpecialFolderLocation (owned by `owner_window`, 0 for none) and
  // SHGetPathFromIDList; nullopt when the folder cannot be resolved.
  virtual std::optional<std::string> SpecialFolder(int csidl, uintptr_t owner_window) = 0;

  // Whether this 32-bit program runs on 64-bit Windows (WoW64). There what it names in the
  // system directory lands in another folder (SysWOW64), while 64-bit programs, the shell
  // that opens shortcuts among them, see the native folder under the same name.
  virtual bool UnderWow64() = 0;
  // Under WoW64: the folder this program's system directory really is (SysWOW64); empty
  // otherwise.
  virtual std::string Wow64SystemDirectory() = 0;
  // Under WoW64: the name through which this program reaches the native system directory
  // (Sysnative in the Windows directory); empty otherwise.
  virtual std::string NativeSystemDirectoryAlias() = 0;

  // Whether this program runs with an administrator's rights (elevated where the system has
  // user account control): it may then put shortcuts where every account sees them.
  virtual bool RunsElevated() = 0;
};

SystemFolders& Folders();
// Installs `folders` (not owned); nullptr returns to the real ones.
void SetSystemFolders(SystemFolders* folders);
SystemFolders& NativeSystemFolders();

}  // namespace platform
