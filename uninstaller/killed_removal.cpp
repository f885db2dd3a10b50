/*
 * Finishes a removal a killed run left behind: when the journal beside the log records a removal,
 * it hands the log, its record and the shell's shortcut folders to RemoveInstallation, which
 * finishes that journal's changes, then drops the program-list entry once nothing is left.
 */
#include "uninstaller/killed_removal.h"

#include "platform/file_system.h"
#include "platform/system_folders.h"
#include "records/install_journal.h"
#include "records/program_list_entry.h"

namespace {

constexpr int kShortcutFolders[] = {
    platform::kCsidlPrograms,       platform::kCsidlDesktopDirectory,
    platform::kCsidlStartMenu,      platform::kCsidlCommonStartMenu,
    platform::kCsidlCommonPrograms, platform::kCsidlCommonDesktopDirectory,
};

}  // namespace

std::vector<std::string> ShortcutFolders() {
  std::vector<std::string> folders;
  for (int csidl : kShortcutFolders) {
    // Folders the shell cannot resolve are skipped, so the list may be shorter than the table.
    if (auto path = platform::Folders().SpecialFolder(csidl, 0)) folders.push_back(*path);
  }
  return folders;
}

std::optional<RemovalResult> FinishKilledRemoval(const std::string& log_path) {
  const std::string journal_path = NamedLikeTheLog(log_path, ".run");
  // No journal means no killed run, so nullopt is returned and nothing is touched.
  if (!platform::Files().Attributes(journal_path)) return std::nullopt;
  const auto journal = InstallJournal::Read(journal_path);
  if (!journal || !journal->removal) return std::nullopt;
  const auto log = ReadLogOrJournal(log_path);
  const auto record = log ? ReadUninstallRecord(RecordPathOf(log_path)) : std::nullopt;
  // Without both a log and a record nothing is removed; the journal stays and is reported as not
  // deleted.
  if (!log || !record) {
    RemovalResult stopped;
    stopped.not_deleted.push_back(journal_path);
    return stopped;
  }
  RemovalResult result = RemoveInstallation(*log, *record, log_path, ShortcutFolders());
  if (result.nothing_left) RemoveProgramListEntry(log_path);
  return result;
}
