#include <windows.h>
// windows.h first: the shell headers need its types.
#include <shlobj.h>

#include "platform/system_folders.h"
#include "platform/win32/wide.h"

namespace platform {

namespace {

// A kernel32 function that older Windows versions lack; nullptr there.
template <typename Function>
Function Kernel32Function(const char* name) {
  const FARPROC found = GetProcAddress(GetModuleHandleW(L"kernel32.dll"), name);
  return reinterpret_cast<Function>(reinterpret_cast<void*>(found));
}

// IsWow64Process2 also knows an x86 program on ARM64 Windows; IsWow64Process is what Windows
// before 10 has.
bool ProcessUnderWow64() {
  using IsWow64Process2Function = BOOL(WINAPI*)(HANDLE, USHORT*, USHORT*);
  using IsWow64ProcessFunction = BOOL(WINAPI*)(HANDLE, BOOL*);
  if (const auto is_wow64_process2 = Kernel32Function<IsWow64Process2Function>("IsWow64Process2")) {
    USHORT process_machine = IMAGE_FILE_MACHINE_UNKNOWN;
    USHORT native_machine = IMAGE_FILE_MACHINE_UNKNOWN;
    if (is_wow64_process2(GetCurrentProcess(), &process_machine, &native_machine)) {
      return process_machine != IMAGE_FILE_MACHINE_UNKNOWN;
    }
  }
  const auto is_wow64_process = Kernel32Function<IsWow64ProcessFunction>("IsWow64Process");
  BOOL wow64 = FALSE;
  return is_wow64_process != nullptr && is_wow64_process(GetCurrentProcess(), &wow64) && wow64;
}

// A path that a function writes into a buffer of 300 characters; empty when it fails.
template <typename Call>
std::string PathFrom(Call call) {
  wchar_t buf[300];
  const UINT n = call(buf, 300);
  return n > 0 && n < 300 ? win32::Narrow(std::wstring_view(buf, n)) : std::string();
}

class Win32SystemFolders : public SystemFolders {
 public:
  std::string SystemDirectory() override { return PathFrom(GetSystemDirectoryW); }

  std::optional<std::string> SpecialFolder(int csidl, uintptr_t owner_window) override {
    LPITEMIDLIST list = nullptr;
    if (SHGetSpecialFolderLocation(reinterpret_cast<HWND>(owner_window), csidl, &list) != S_OK) {
      return std::nullopt;
    }
    wchar_t buf[MAX_PATH] = {};
    const BOOL ok = SHGetPathFromIDListW(list, buf);
    CoTaskMemFree(list);
    if (!ok) return std::nullopt;
    return win32::Narrow(buf);
  }

  bool UnderWow64() override {
    static const bool under_wow64 = ProcessUnderWow64();
    return under_wow64;
  }

  std::string Wow64SystemDirectory() override {
    return UnderWow64() ? PathFrom(GetSystemWow64DirectoryW) : std::string();
  }

  std::string NativeSystemDirectoryAlias() override {
    // The Windows directory of the system, not a user's own one on a terminal server.
    const std::string windows = UnderWow64() ? PathFrom(GetSystemWindowsDirectoryW) : "";
    if (windows.empty()) return windows;
    return windows + (windows.back() == '\\' ? "" : "\\") + "Sysnative";
  }

  bool RunsElevated() override { return IsUserAnAdmin() != FALSE; }
};

}  // namespace

SystemFolders& NativeSystemFolders() {
  static Win32SystemFolders folders;
  return folders;
}

}  // namespace platform
