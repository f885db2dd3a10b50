#include <windows.h>

#include "platform/profile_file.h"
#include "platform/win32/wide.h"

namespace platform {

namespace {

class Win32ProfileFiles : public ProfileFiles {
 public:
  std::string ReadString(const std::string& path, const std::string& section,
                         const std::string& key, const std::string& fallback) override {
    // A file without a byte-order mark is read in the system's ANSI code page.
    wchar_t buf[2048] = {};
    const DWORD n = GetPrivateProfileStringW(win32::Wide(section).c_str(), win32::Wide(key).c_str(),
                                             win32::Wide(fallback).c_str(), buf, 2048,
                                             win32::WidePath(path).c_str());
    return win32::Narrow(std::wstring_view(buf, n));
  }
};

}  // namespace

ProfileFiles& NativeProfileFiles() {
  static Win32ProfileFiles profiles;
  return profiles;
}

}  // namespace platform
