// The finishing step: associations, shortcuts, the uninstall log and its record, the report
// to the user, and the follow-up program.
#include "engine/finish_install.h"

#include <algorithm>

#include "engine/file_associations.h"
#include "engine/install_run.h"
#include "engine/install_view.h"
#include "platform/exceptions.h"
#include "platform/file_system.h"
#include "platform/format.h"
#include "platform/path_safety.h"
#include "platform/shell.h"
#include "platform/wow64_paths.h"
#include "records/program_list_entry.h"
#include "records/uninstall_log.h"
#include "records/uninstall_record.h"

namespace {

// A failure list ("path", "path", ) as its message: the last comma and blank go.
std::string ListMessage(const std::string& list, const std::string& message) {
  if (list.empty()) return {};
  return platform::Format(message, {list.substr(0, list.size() - 2)}) + "\r\n";
}

}  // namespace

std::string InstallRun::GroupName() const {
  const std::string& group = config_.StartMenuGroup;
  return group.empty() ? group : group.substr(1, 100);
}

bool InstallRun::WillRunSetup() const {
  const ProductConfig& c = config_;
  return !c.SetupRunFile.empty() && c.OptSetupRun &&
         platform::Files().FileExists(platform::LocateAcrossWow64(c.SetupRunFile).own_path);
}

void InstallRun::FinishInstall() {
  const ProductConfig& c = config_;
  if (!c.SelfCopyName.empty()) PlaceFile(c.SelfCopyName);
  view_.ShowStatus(c.InstallCaption + c.StatusShortcuts);
  for (const TFileExt& e : c.FileExts) {
    RegisterFileExt(e.Ext, e.ProgDir, e.ProgName, e.TypeName, e.IconIndex);
  }
  CreateShortcuts();
  const uint64_t placed = PlacedBytes();
  WriteUninstallFiles();
  log_lines_.clear();
  // The list of installed programs offers the removal only once the log is there. Like the
  // associations, the entry is not part of the product: a registry that refuses it is noted
  // in the run's log and nowhere else.
  const ProgramListEntry entry = {c.ProductName,     c.ProductVersion, c.Publisher, c.InstallDir,
                                  c.UninstallerPath, LogPath(),        placed};
  view_.Record(
      WriteProgramListEntry(entry) ? InstallEvent::ProgramListed : InstallEvent::ProgramNotListed,
      std::string("HKLM\\") + kProgramListKey);
  finished_ = true;
  view_.ShowStatus(c.InstallCaption);
  view_.CloseProgress();
  if (problems_.Any() || c.OptFinalMessage) view_.ShowReport(ComposeReport());
  if (!problems_.Any() && WillRunSetup()) {
    // Under WoW64 the program may lie in either system directory: it is started by the name
    // this program reaches it by, in a folder that every program finds.
    RunProgram(platform::LocateAcrossWow64(c.SetupRunFile).own_path, c.SetupRunParams,
               platform::LocateAcrossWow64(c.SetupRunDir).shell_path, 0);
  }
}

uint64_t InstallRun::PlacedBytes() const {
  uint64_t total = 0;
  for (size_t i = 1; i < log_lines_.size(); ++i) {
    total += static_cast<uint64_t>(
        std::max<int64_t>(platform::Files().FileSize(log_lines_[i]).value_or(0), 0));
  }
  return total;
}

void InstallRun::WriteUninstallFiles() {
  const ProductConfig& c = config_;
  const std::string log_path = LogPath();
  const std::string record_path = RecordPathOf(log_path);
  const auto old_record = ReadUninstallRecord(record_path);
  // The originals it names would be lost with it.
  if (!old_record) throw EFOpenError("Cannot open file \"" + record_path + "\"");
  // The folders the uninstaller may remove: the install directory's and the program group.
  std::vector<std::string> dirs = journal_.CreatedDirs();
  const std::vector<std::string> roots = {c.InstallDir, c.ProgramsMenuDir + c.StartMenuGroup};
  std::erase_if(dirs, [&](const std::string& dir) {
    return !platform::IsSafeFullPath(dir, roots) || IsBesideTheLog(log_path, dir);
  });
  UninstallRecord record =
      MergeRecord(*old_record, ReadLogLines(log_path), journal_.KeptOriginals(), dirs);
  RecordUnloggedPaths(record, log_lines_);
  std::vector<PlacedFile> sums = journal_.PlacedSums();
  // The system directory's files are never removed.
  std::erase_if(sums, [&](const PlacedFile& p) { return !logged_files_.Contains(p.path); });
  MergeSums(record, sums);
  WriteUninstallLog(log_path, log_lines_, journal_);
  ReplaceFile(record_path, FormatUninstallRecord(record), journal_);
  // Done: the originals wait beside the log until removal, the rest of the run's own goes.
  std::vector<std::string> kept_names;
  for (const KeptFile& k : record.kept) kept_names.push_back(k.kept_name);
  journal_.Commit(kept_names);
}

std::string InstallRun::ComposeReport() const {
  const ProductConfig& c = config_;
  const std::string& noun = c.ProductNoun;
  const std::string& genitive = c.ProductNounGenitive;
  const std::string& name = c.ProductName;
  const std::string placed =
      !c.Links.empty() && c.OptStartMenu
          ? platform::Format(c.MsgShortcutsPlaced, {genitive, name, GroupName()})
          : std::string();
  const std::string not_updated = ListMessage(problems_.files_not_updated, c.MsgFilesNotUpdated);
  const std::string not_created = ListMessage(problems_.files_not_created, c.MsgFilesNotCreated);

  if (!problems_.Any()) {
    std::string msg = platform::Format(c.MsgInstalledOk, {genitive, name});
    if (!placed.empty()) msg += "\r\n" + placed;
    if (WillRunSetup()) msg += c.SetupRunNote;
    return msg;
  }
  std::string msg = platform::Format(c.MsgInstalled, {genitive, name}) + "\r\n";
  if (!problems_.group_error.empty()) {
    // The shortcuts failed because their group is missing: the group error says it all.
    msg += not_updated + not_created + problems_.group_error;
  } else {
    if (!placed.empty()) msg += placed + "\r\n";
    msg += not_updated + not_created +
           ListMessage(problems_.shortcuts_not_created, c.MsgShortcutsNotCreated);
  }
  return msg + platform::Format(c.MsgProblemsAdvice, {noun, name, genitive, name});
}

bool RunProgram(const std::string& file_name, const std::string& params, const std::string& dir,
                int window_state) {
  constexpr int kShowCommands[] = {platform::kSwShow, platform::kSwShowMaximized,
                                   platform::kSwShowMinimized, platform::kSwShowMinNoActive};
  const int show =
      window_state >= 0 && window_state < 4 ? kShowCommands[window_state] : platform::kSwHide;
  return platform::SystemShell().Execute(file_name, params, dir, show);
}
