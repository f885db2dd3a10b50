// Linux has no registry, shell folders or Windows locale: it answers as an empty English
// Windows would. Profile files are read by our own reader.
#include "platform/locale.h"
#include "platform/profile_file.h"
#include "platform/registry.h"
#include "platform/system_folders.h"

namespace platform {

namespace {

// Acts as a registry with no keys: reads find nothing and writes fail. Deleting reports success,
// because a key that is absent already counts as gone.
class EmptyRegistry : public Registry {
 public:
  bool MachineKeyExists(const std::string&) override { return false; }
  std::optional<std::string> ReadMachineString(const std::string&, const std::string&) override {
    return std::nullopt;
  }
  bool WriteMachineString(const std::string&, const std::string&, const std::string&) override {
    return false;
  }
  bool WriteMachineNumber(const std::string&, const std::string&, uint32_t) override {
    return false;
  }
  bool DeleteMachineKey(const std::string&) override { return true; }
  bool WriteClassesRootString(const std::string&, const std::string&, const std::string&) override {
    return false;
  }
};

// Reports no system directory, no special folders, no WoW64 and no elevation, so callers get empty
// strings, nullopt or false.
class NoSystemFolders : public SystemFolders {
 public:
  std::string SystemDirectory() override { return ""; }
  std::optional<std::string> SpecialFolder(int, uintptr_t) override { return std::nullopt; }
  bool UnderWow64() override { return false; }
  std::string Wow64SystemDirectory() override { return ""; }
  std::string NativeSystemDirectoryAlias() override { return ""; }
  bool RunsElevated() override { return false; }
};

// Every locale query answers "English", and the UI language is 0x0409, the Windows identifier of
// US English.
class EnglishLocale : public Locale {
 public:
  std::string LocaleInfo(uint32_t, uint32_t) override { return "English"; }
  uint16_t SystemDefaultUILanguage() override { return 0x0409; }
};

}  // namespace

// Each Native* accessor builds its object once, on its first call, as a function-local static, and
// returns that same instance on every later call.
Registry& NativeRegistry() {
  static EmptyRegistry registry;
  return registry;
}

SystemFolders& NativeSystemFolders() {
  static NoSystemFolders folders;
  return folders;
}

Locale& NativeLocale() {
  static EnglishLocale locale;
  return locale;
}

// Unlike the other services, profile files are read from disk by the shared reader.
ProfileFiles& NativeProfileFiles() {
  static ProfileFilesOnFileSystem profiles;
  return profiles;
}

}  // namespace platform
