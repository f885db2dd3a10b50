#include <windows.h>

#include "platform/registry.h"

namespace platform {

namespace {

std::string Relative(const std::string& key) {
  return !key.empty() && key.front() == '\\' ? key.substr(1) : key;
}

class Win32Registry : public Registry {
 public:
  bool MachineKeyExists(const std::string& key) override {
    HKEY handle = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, Relative(key).c_str(), 0, KEY_QUERY_VALUE, &handle) !=
        ERROR_SUCCESS) {
      return false;
    }
    RegCloseKey(handle);
    return true;
  }

  std::optional<std::string> ReadMachineString(const std::string& key,
                                               const std::string& value) override {
    HKEY handle = nullptr;
    // Read access only: full access fails for a standard user.
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, Relative(key).c_str(), 0, KEY_READ, &handle) !=
        ERROR_SUCCESS) {
      return std::nullopt;
    }
    std::optional<std::string> result;
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExA(handle, value.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
        (type == REG_SZ || type == REG_EXPAND_SZ)) {
      std::string data(size, '\0');
      if (RegQueryValueExA(handle, value.c_str(), nullptr, &type,
                           reinterpret_cast<BYTE*>(data.data()), &size) == ERROR_SUCCESS) {
        data.resize(std::min<size_t>(size, data.size()));
        while (!data.empty() && data.back() == '\0') data.pop_back();
        result = data;
      }
    }
    RegCloseKey(handle);
    return result;
  }

  bool WriteMachineString(const std::string& key, const std::string& value,
                          const std::string& data) override {
    return WriteValue(HKEY_LOCAL_MACHINE, key, value, REG_SZ, data.c_str(),
                      static_cast<DWORD>(data.size() + 1));
  }

  bool WriteMachineNumber(const std::string& key, const std::string& value,
                          uint32_t data) override {
    const DWORD number = data;
    return WriteValue(HKEY_LOCAL_MACHINE, key, value, REG_DWORD, &number, sizeof number);
  }

  bool DeleteMachineKey(const std::string& key) override {
    const LSTATUS status = RegDeleteKeyA(HKEY_LOCAL_MACHINE, Relative(key).c_str());
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
  }

  bool WriteClassesRootString(const std::string& key, const std::string& value,
                              const std::string& data) override {
    return WriteValue(HKEY_CLASSES_ROOT, key, value, REG_SZ, data.c_str(),
                      static_cast<DWORD>(data.size() + 1));
  }

 private:
  static bool WriteValue(HKEY root, const std::string& key, const std::string& value, DWORD type,
                         const void* data, DWORD size) {
    HKEY handle = nullptr;
    if (RegCreateKeyExA(root, Relative(key).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &handle,
                        nullptr) != ERROR_SUCCESS) {
      return false;
    }
    const bool ok = RegSetValueExA(handle, value.empty() ? nullptr : value.c_str(), 0, type,
                                   static_cast<const BYTE*>(data), size) == ERROR_SUCCESS;
    RegCloseKey(handle);
    return ok;
  }
};

}  // namespace

Registry& NativeRegistry() {
  static Win32Registry registry;
  return registry;
}

}  // namespace platform
