// The rest of an in-memory Windows: registry, system folders, locale, and a scripted user
// who answers message boxes and dialogs. FakeWindows installs all of them, the fake file
// system and the profile reader for the life of a test, and restores the real ones after.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/locale.h"
#include "platform/profile_file.h"
#include "platform/registry.h"
#include "platform/system_folders.h"
#include "tests/fakes/fake_file_system.h"
#include "tests/fakes/wow64_file_system.h"
#include "ui/dialogs.h"

namespace fakes {

class FakeRegistry : public platform::Registry {
 public:
  void SetMachineString(const std::string& key, const std::string& value, std::string data);
  void AddMachineKey(const std::string& key);
  // The key exists but refuses to be opened.
  void DenyMachineKey(const std::string& key) { denied_.insert(Normal(key)); }

  bool MachineKeyExists(const std::string& key) override;
  std::optional<std::string> ReadMachineString(const std::string& key,
                                               const std::string& value) override;
  bool WriteMachineString(const std::string& key, const std::string& value,
                          const std::string& data) override;
  bool WriteMachineNumber(const std::string& key, const std::string& value, uint32_t data) override;
  bool DeleteMachineKey(const std::string& key) override;
  bool WriteClassesRootString(const std::string& key, const std::string& value,
                              const std::string& data) override;

  // A number value of HKEY_LOCAL_MACHINE; nullopt when missing.
  std::optional<uint32_t> MachineNumber(const std::string& key, const std::string& value) const;
  // Writes under HKEY_LOCAL_MACHINE fail (a user without an administrator's rights).
  bool machine_read_only = false;

  // HKEY_CLASSES_ROOT as written: "key|value" -> data.
  std::map<std::string, std::string> classes_root;

 private:
  static std::string Normal(const std::string& key);
  std::map<std::string, std::map<std::string, std::string>> machine_;
  std::map<std::string, std::map<std::string, uint32_t>> machine_numbers_;
  std::set<std::string> denied_;
};

class FakeSystemFolders : public platform::SystemFolders {
 public:
  std::string system_dir = "C:\\WINDOWS\\system32";
  std::map<int, std::string> special;  // missing: cannot be resolved
  std::vector<uintptr_t> owners;       // the owner window of every request
  std::string broken;                  // not empty: SystemDirectory throws this message
  // A 64-bit Windows running this program under WoW64 (see FakeWindows::RunUnderWow64).
  bool wow64 = false;
  std::string wow64_dir = "C:\\WINDOWS\\SysWOW64";
  std::string native_alias = "C:\\WINDOWS\\Sysnative";

  std::string SystemDirectory() override;
  std::optional<std::string> SpecialFolder(int csidl, uintptr_t owner_window) override;
  bool UnderWow64() override { return wow64; }
  std::string Wow64SystemDirectory() override { return wow64 ? wow64_dir : ""; }
  std::string NativeSystemDirectoryAlias() override { return wow64 ? native_alias : ""; }
  bool elevated = false;
  bool RunsElevated() override { return elevated; }
};

class FakeLocale : public platform::Locale {
 public:
  std::string english_language_name = "English";  // empty: GetLocaleInfoA fails
  uint16_t ui_language = 0x0409;

  void SetRussianSystem(bool russian_locale, bool russian_ui) {
    english_language_name = russian_locale ? "Russian" : "English";
    ui_language = russian_ui ? platform::kLangRussian : 0x0409;
  }
  std::string LocaleInfo(uint32_t locale, uint32_t type) override;
  uint16_t SystemDefaultUILanguage() override { return ui_language; }
};

// Answers message boxes from a queue; when it is empty, with the box's escape answer.
class ScriptedDialogs : public ui::DialogService {
 public:
  std::vector<ui::MessageRequest> messages;
  std::deque<int> answers;
  std::vector<std::string> directory_starts;
  std::deque<std::optional<std::string>> directory_answers;  // empty: cancelled
  std::deque<std::optional<std::string>> file_answers;
  int processed = 0;
  int network_dialogs = 0;

  int ShowMessage(const ui::MessageRequest& request) override;
  std::optional<std::string> OpenFile(const ui::OpenFileRequest& request) override;
  std::optional<std::string> SelectDirectory(const std::string& start) override;
  void ConnectNetworkDrive() override { ++network_dialogs; }
  void ProcessMessages() override { ++processed; }
  void SetBusyCursor(bool) override {}
};

struct FakeWindows {
  FakeWindows();
  ~FakeWindows();
  FakeWindows(const FakeWindows&) = delete;
  FakeWindows& operator=(const FakeWindows&) = delete;

  // From now on the program runs under WoW64: what it names in the system directory is in
  // SysWOW64 on `files`, and Sysnative names the native system directory. `files` stays the
  // disk itself, for setting up and looking at both folders.
  void RunUnderWow64();

  FakeFileSystem files;
  FakeRegistry registry;
  FakeSystemFolders folders;
  FakeLocale locale;
  ScriptedDialogs dialogs;
  platform::ProfileFilesOnFileSystem profiles;

 private:
  std::unique_ptr<Wow64FileSystem> wow64_files_;
};

}  // namespace fakes
