#include "uninstaller/uninstall_program.h"

#include <algorithm>

#include "language/language_choice.h"
#include "platform/file_system.h"
#include "platform/locale.h"
#include "platform/text.h"
#include "records/install_journal.h"
#include "records/program_list_entry.h"
#include "records/run_log.h"
#include "ui/dialogs.h"
#include "uninstaller/killed_removal.h"

namespace {

// Without a readable log there are no texts of the installation to speak with.
std::string UnreadableLogText(const std::string& path) {
  if (platform::SystemLocale().SystemDefaultUILanguage() == platform::kLangRussian) {
    return "Не удается прочитать журнал удаления:\n" + path;
  }
  return "The uninstall log cannot be read:\n" + path;
}

std::string AnotherRunText() {
  if (platform::SystemLocale().SystemDefaultUILanguage() == platform::kLangRussian) {
    return "Сейчас выполняется другая установка или удаление. Дождитесь ее окончания и "
           "повторите удаление.";
  }
  return "Another installation or removal is running. Wait until it ends, then remove again.";
}

// The log speaks the language its installation spoke, and the buttons of the boxes follow
// it: Cyrillic letters in its texts mean Russian.
std::string LanguageOf(const std::array<std::string, 4>& header) {
  const auto has_cyrillic = [](std::string_view text) {
    for (size_t at = 0; at < text.size();) {
      const char32_t c = platform::NextCodePoint(text, at);
      if (c >= 0x400 && c <= 0x4FF) return true;
    }
    return false;
  };
  return std::any_of(header.begin(), header.end(), has_cyrillic) ? "ru" : "en";
}

std::string Joined(const RemovalResult& result) {
  std::string text;
  for (const auto* list : {&result.not_deleted, &result.not_restored, &result.refused}) {
    for (const std::string& line : *list) text += "\n" + line;
  }
  // Not the add-on's any more: another program or the user wrote it after the installation.
  const std::string changed = PickText("изменен после установки", "changed since installation");
  for (const std::string& line : result.changed) {
    text.append("\n").append(line).append(" (").append(changed).append(")");
  }
  const std::string others =
      PickText("в папке остались другие файлы", "other files are still in the folder");
  for (const std::string& folder : result.folders_left) {
    text.append("\n").append(folder).append(" (").append(others).append(")");
  }
  return text;
}

}  // namespace

int RunUninstaller(const std::vector<std::string>& args) {
  bool silent = false;
  std::string log_file;
  std::vector<std::string> paths;
  for (const std::string& arg : args) {
    if (platform::CompareTextAscii(arg, "/S") == 0) {
      silent = true;
    } else if (platform::AsciiUpper(arg).starts_with("/LOG=")) {
      log_file = arg.substr(5);
    } else {
      paths.push_back(arg);
    }
  }
  RunLog run_log(log_file);
  const auto finish = [&run_log](int status) {
    run_log.ExitStatus(status);
    return status;
  };
  // The same log however it is spelt ("\\\\", "/", "..", a relative or short name, another
  // case): every rule below compares paths.
  const std::string log_path =
      paths.size() == 1 && !paths[0].empty() ? platform::Files().CanonicalPath(paths[0]) : "";
  run_log.Line("start: rmvlogex.exe " + (paths.size() == 1 ? paths[0] : ""));
  // One installation or removal at a time: another one's journal is live, not a killed run's.
  const auto machine_lock = platform::Files().TakeMachineLock(kInstallOrRemovalLock);
  if (!machine_lock) {
    const std::string text = AnotherRunText();
    run_log.Line(text);
    if (!silent) ui::Dialogs().ShowMessage({"rmvlogex", text, ui::DialogKind::Error, ui::mbOK});
    return finish(kUninstallBusy);
  }
  const auto log = log_path.empty() ? std::nullopt : ReadLogOrJournal(log_path);
  // Without its record a log could not give back the files the installation replaced.
  const auto record = log ? ReadUninstallRecord(RecordPathOf(log_path)) : std::nullopt;
  if (!log || !record) {
    const auto beside = [&](std::string_view extension) {
      return platform::Files().Attributes(NamedLikeTheLog(log_path, extension)).has_value();
    };
    // A removal killed after its very last step: its entry in the list of installed programs
    // would name a log that is no more.
    if (!log && !log_path.empty() && !beside(".log") && !beside(".rec") && !beside(".run")) {
      RemoveProgramListEntry(log_path);
    }
    const std::string text = UnreadableLogText(log ? RecordPathOf(log_path) : log_path);
    run_log.Line(text);
    if (!silent) ui::Dialogs().ShowMessage({"rmvlogex", text, ui::DialogKind::Error, ui::mbOK});
    return finish(kUninstallLogUnreadable);
  }
  SetLanguage(LanguageOf(log->header));
  const auto& [caption, question, done, incomplete] = log->header;
  if (!silent && ui::Dialogs().ShowMessage({caption, question, ui::DialogKind::Confirmation,
                                            ui::mbYes | ui::mbNo}) != ui::mrYes) {
    return finish(kUninstallDeclined);
  }
  const RemovalResult result = RemoveInstallation(*log, *record, log_path, ShortcutFolders());
  // Nothing is left for a later run: the list of installed programs no longer offers one.
  if (result.nothing_left && !RemoveProgramListEntry(log_path)) {
    run_log.Line("not removed from the installed programs: HKLM\\" + std::string(kProgramListKey));
  }
  if (result.Complete()) {
    run_log.Line(done);
    if (!silent) ui::Dialogs().ShowMessage({caption, done, ui::DialogKind::Information, ui::mbOK});
    return finish(kUninstallComplete);
  }
  run_log.Line(incomplete + Joined(result));
  if (!silent) {
    ui::Dialogs().ShowMessage(
        {caption, incomplete + Joined(result), ui::DialogKind::Warning, ui::mbOK});
  }
  return finish(kUninstallIncomplete);
}
