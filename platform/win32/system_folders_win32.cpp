#include <windows.h>
// windows.h first: the shell headers need its types.
#include <shlobj.h>

#include "platform/system_folders.h"

namespace platform {

namespace {

class Win32SystemFolders : public SystemFolders {
 public:
  std::string SystemDirectory() override {
    char buf[300];
    const UINT n = GetSystemDirectoryA(buf, sizeof buf);
    return n > 0 && n < sizeof buf ? std::string(buf, n) : std::string();
  }

  std::optional<std::string> SpecialFolder(int csidl, uintptr_t owner_window) override {
    LPITEMIDLIST list = nullptr;
    if (SHGetSpecialFolderLocation(reinterpret_cast<HWND>(owner_window), csidl, &list) != S_OK) {
      return std::nullopt;
    }
    char buf[1000] = {};
    const BOOL ok = SHGetPathFromIDListA(list, buf);
    CoTaskMemFree(list);
    if (!ok) return std::nullopt;
    return std::string(buf);
  }
};

}  // namespace

SystemFolders& NativeSystemFolders() {
  static Win32SystemFolders folders;
  return folders;
}

}  // namespace platform
