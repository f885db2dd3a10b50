/*
 * Reads and writes strings and numbers under HKEY_LOCAL_MACHINE, and writes strings under
 * HKEY_CLASSES_ROOT, through the wide registry functions. Each key is opened for one operation and
 * closed before returning. Writes go through WriteValue, which creates missing keys, and
 * NativeRegistry hands out one shared instance.
 */
#include <windows.h>

#include "platform/registry.h"
#include "platform/win32/wide.h"

namespace platform {

namespace {

using win32::Narrow;
using win32::Wide;

// Subkey paths are relative to the root key, so one leading backslash is dropped: "\Software\App"
// becomes "Software\App".
std::wstring Relative(const std::string& key) {
  return Wide(!key.empty() && key.front() == '\\' ? key.substr(1) : key);
}

class Win32Registry : public Registry {
 public:
  bool MachineKeyExists(const std::string& key) override {
    HKEY handle = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, Relative(key).c_str(), 0, KEY_QUERY_VALUE, &handle) !=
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
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, Relative(key).c_str(), 0, KEY_READ, &handle) !=
        ERROR_SUCCESS) {
      return std::nullopt;
    }
    const std::wstring name = Wide(value);
    std::optional<std::string> result;
    DWORD type = 0;
    DWORD size = 0;
    // The first query only learns the type and the size in bytes. Types other than REG_SZ and
    // REG_EXPAND_SZ give nullopt, and REG_EXPAND_SZ text is returned unexpanded.
    if (RegQueryValueExW(handle, name.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
        (type == REG_SZ || type == REG_EXPAND_SZ)) {
      // One character more than the stored bytes hold, so a value stored without a terminator
      // still fits.
      std::wstring data(size / sizeof(wchar_t) + 1, L'\0');
      if (RegQueryValueExW(handle, name.c_str(), nullptr, &type,
                           reinterpret_cast<BYTE*>(data.data()), &size) == ERROR_SUCCESS) {
        // Example: "abc" stored with its terminator is 8 bytes, so data starts with 5 characters,
        // is cut to 4, then loses the trailing null, giving "abc".
        data.resize(std::min<size_t>(size / sizeof(wchar_t), data.size()));
        while (!data.empty() && data.back() == L'\0') data.pop_back();
        result = Narrow(data);
      }
    }
    RegCloseKey(handle);
    return result;
  }

  bool WriteMachineString(const std::string& key, const std::string& value,
                          const std::string& data) override {
    const std::wstring text = Wide(data);
    // The size counts the terminating null, which REG_SZ data carries.
    return WriteValue(HKEY_LOCAL_MACHINE, key, value, REG_SZ, text.c_str(),
                      static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
  }

  bool WriteMachineNumber(const std::string& key, const std::string& value,
                          uint32_t data) override {
    const DWORD number = data;
    return WriteValue(HKEY_LOCAL_MACHINE, key, value, REG_DWORD, &number, sizeof number);
  }

  bool DeleteMachineKey(const std::string& key) override {
    const LSTATUS status = RegDeleteKeyW(HKEY_LOCAL_MACHINE, Relative(key).c_str());
    // A key that is already missing counts as deleted.
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
  }

  bool WriteClassesRootString(const std::string& key, const std::string& value,
                              const std::string& data) override {
    const std::wstring text = Wide(data);
    return WriteValue(HKEY_CLASSES_ROOT, key, value, REG_SZ, text.c_str(),
                      static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
  }

 private:
  static bool WriteValue(HKEY root, const std::string& key, const std::string& value, DWORD type,
                         const void* data, DWORD size) {
    HKEY handle = nullptr;
    if (RegCreateKeyExW(root, Relative(key).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &handle,
                        nullptr) != ERROR_SUCCESS) {
      return false;
    }
    const std::wstring name = Wide(value);
    // An empty value name writes the key's default value.
    const bool ok = RegSetValueExW(handle, value.empty() ? nullptr : name.c_str(), 0, type,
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
