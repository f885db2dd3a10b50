/*
 * Holds the state behind the fake registry, system folders, locale and dialogs, and FakeWindows
 * puts them into the platform and ui service slots for one test. The registry keeps strings and
 * numbers in separate maps keyed by upper-cased names, so a value lives in just one of them. The
 * dialogs pop queued answers and fall back to defaults once a queue runs dry.
 */
#include "tests/fakes/fake_system.h"

#include "platform/exceptions.h"
#include "platform/text.h"

namespace fakes {

// Key names compare case-insensitively and lose one leading backslash, so \Software\X and
// SOFTWARE\x reach the same entry.
std::string FakeRegistry::Normal(const std::string& key) {
  std::string k = platform::AsciiUpper(key);
  if (!k.empty() && k.front() == '\\') k.erase(0, 1);
  return k;
}

void FakeRegistry::AddMachineKey(const std::string& key) {
  // Indexing creates the key with no values, which is enough for MachineKeyExists to report it.
  machine_[Normal(key)];
}

void FakeRegistry::SetMachineString(const std::string& key, const std::string& value,
                                    std::string data) {
  machine_[Normal(key)][platform::AsciiUpper(value)] = std::move(data);
}

bool FakeRegistry::MachineKeyExists(const std::string& key) {
  return machine_.count(Normal(key)) != 0 || machine_numbers_.count(Normal(key)) != 0;
}

std::optional<std::string> FakeRegistry::ReadMachineString(const std::string& key,
                                                           const std::string& value) {
  const auto it = machine_.find(Normal(key));
  // A denied key still exists for MachineKeyExists, but its values read as missing; a key holding
  // only numbers also yields nullopt here.
  if (it == machine_.end() || denied_.count(Normal(key)) != 0) return std::nullopt;
  const auto v = it->second.find(platform::AsciiUpper(value));
  if (v == it->second.end()) return std::nullopt;
  return v->second;
}

bool FakeRegistry::WriteMachineString(const std::string& key, const std::string& value,
                                      const std::string& data) {
  if (machine_read_only) return false;
  // Dropping a number of the same name first keeps each value in one map, as a value has one type.
  machine_numbers_[Normal(key)].erase(platform::AsciiUpper(value));
  SetMachineString(key, value, data);
  return true;
}

bool FakeRegistry::WriteMachineNumber(const std::string& key, const std::string& value,
                                      uint32_t data) {
  if (machine_read_only) return false;
  machine_[Normal(key)].erase(platform::AsciiUpper(value));
  machine_numbers_[Normal(key)][platform::AsciiUpper(value)] = data;
  return true;
}

bool FakeRegistry::DeleteMachineKey(const std::string& key) {
  // When writes are refused, deleting still reports success if the key is already absent, since
  // nothing is left to delete.
  if (machine_read_only) return !MachineKeyExists(key);
  machine_.erase(Normal(key));
  machine_numbers_.erase(Normal(key));
  return true;
}

std::optional<uint32_t> FakeRegistry::MachineNumber(const std::string& key,
                                                    const std::string& value) const {
  const auto it = machine_numbers_.find(Normal(key));
  if (it == machine_numbers_.end()) return std::nullopt;
  const auto v = it->second.find(platform::AsciiUpper(value));
  if (v == it->second.end()) return std::nullopt;
  return v->second;
}

bool FakeRegistry::WriteClassesRootString(const std::string& key, const std::string& value,
                                          const std::string& data) {
  // Classes-root names are kept as given, not upper-cased, and joined with "|", so tests must look
  // them up with the same case.
  classes_root[key + "|" + value] = data;
  return true;
}

std::string FakeSystemFolders::SystemDirectory() {
  // A non-empty broken message makes the lookup throw, so a test can see how the caller handles a
  // failing system directory.
  if (!broken.empty()) throw Exception(broken);
  return system_dir;
}

std::optional<std::string> FakeSystemFolders::SpecialFolder(int csidl, uintptr_t owner_window) {
  // The owner window is recorded before the lookup, so unresolved requests appear in owners too.
  owners.push_back(owner_window);
  const auto it = special.find(csidl);
  if (it == special.end()) return std::nullopt;
  return it->second;
}

std::string FakeLocale::LocaleInfo(uint32_t locale, uint32_t type) {
  // Only the English language name of the system default locale is answered; every other query
  // gets an empty string, as from a failed call.
  if (locale == platform::kLocaleSystemDefault && type == platform::kLocaleEnglishLanguage) {
    return english_language_name;
  }
  return "";
}

int ScriptedDialogs::ShowMessage(const ui::MessageRequest& request) {
  messages.push_back(request);
  if (!answers.empty()) {
    const int answer = answers.front();
    answers.pop_front();
    return answer;
  }
  // Without a queued answer the box gets its escape answer: Cancel if it has that button, else No,
  // else OK. Yes/No/Cancel gives mrCancel, Yes/No gives mrNo.
  if ((request.buttons & ui::mbCancel) != 0) return ui::mrCancel;
  if ((request.buttons & ui::mbNo) != 0) return ui::mrNo;
  return ui::mrOk;
}

std::optional<std::string> ScriptedDialogs::OpenFile(const ui::OpenFileRequest&) {
  // Unlike SelectDirectory the request is not recorded; a queued nullopt and an empty queue both
  // play a cancelled dialog.
  if (file_answers.empty()) return std::nullopt;
  auto answer = file_answers.front();
  file_answers.pop_front();
  return answer;
}

std::optional<std::string> ScriptedDialogs::SelectDirectory(const std::string& start) {
  directory_starts.push_back(start);
  if (directory_answers.empty()) return std::nullopt;
  auto answer = directory_answers.front();
  directory_answers.pop_front();
  return answer;
}

FakeWindows::FakeWindows() {
  platform::SetFileSystem(&files);
  platform::SetRegistry(&registry);
  platform::SetSystemFolders(&folders);
  platform::SetLocale(&locale);
  platform::SetProfileFiles(&profiles);
  ui::SetDialogs(&dialogs);
}

void FakeWindows::RunUnderWow64() {
  // The wrapper gets copies of the folder names, so changing them after this call does not reach
  // it; only the file system slot is switched, and files stays the raw disk.
  folders.wow64 = true;
  wow64_files_ = std::make_unique<Wow64FileSystem>(files, folders.system_dir, folders.wow64_dir,
                                                   folders.native_alias);
  platform::SetFileSystem(wow64_files_.get());
}

FakeWindows::~FakeWindows() {
  // Clears every slot, including the one RunUnderWow64 set, before the members it pointed to are
  // destroyed.
  platform::SetFileSystem(nullptr);
  platform::SetRegistry(nullptr);
  platform::SetSystemFolders(nullptr);
  platform::SetLocale(nullptr);
  platform::SetProfileFiles(nullptr);
  ui::SetDialogs(nullptr);
}

}  // namespace fakes
