// The registry as the installer uses it: values read and written under HKEY_LOCAL_MACHINE
// (the list of installed programs), default values written under HKEY_CLASSES_ROOT. Keys are
// written as Windows writes them
// ("\SOFTWARE\Microsoft\..."); a leading backslash is allowed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

class Registry {
 public:
  virtual ~Registry() = default;

  virtual bool MachineKeyExists(const std::string& key) = 0;
  // Opens the key for reading only; nullopt when the key cannot be opened or the value is
  // missing or not text.
  virtual std::optional<std::string> ReadMachineString(const std::string& key,
                                                       const std::string& value) = 0;
  // Create the key when missing and write a text (REG_SZ) or number (REG_DWORD) value.
  virtual bool WriteMachineString(const std::string& key, const std::string& value,
                                  const std::string& data) = 0;
  virtual bool WriteMachineNumber(const std::string& key, const std::string& value,
                                  uint32_t data) = 0;
  // Removes a key that has no subkeys, with its values; true when it is gone.
  virtual bool DeleteMachineKey(const std::string& key) = 0;
  // Creates the key when missing and writes `value` ("" names the default value).
  virtual bool WriteClassesRootString(const std::string& key, const std::string& value,
                                      const std::string& data) = 0;
};

// The registry in force: the real one unless a test installed another.
Registry& Reg();
// Installs `registry` (not owned); nullptr returns to the real registry.
void SetRegistry(Registry* registry);
Registry& NativeRegistry();

}  // namespace platform
