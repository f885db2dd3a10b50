#include <windows.h>

#include "platform/profile_file.h"

namespace platform {

namespace {

class Win32ProfileFiles : public ProfileFiles {
 public:
  std::string ReadString(const std::string& path, const std::string& section,
                         const std::string& key, const std::string& fallback) override {
    char buf[2048] = {};
    const DWORD n = GetPrivateProfileStringA(section.c_str(), key.c_str(), fallback.c_str(), buf,
                                             sizeof buf, path.c_str());
    return std::string(buf, n);
  }
};

}  // namespace

ProfileFiles& NativeProfileFiles() {
  static Win32ProfileFiles profiles;
  return profiles;
}

}  // namespace platform
