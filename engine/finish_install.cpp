// The finishing step: associations, shortcuts, the uninstall log, the report to the user,
// the follow-up program, and the end of the program.
#include "engine/install_outcome.h"
#include "engine/mainstu3.h"
#include "engine/tree_removal.h"
#include "engine/uninstall_log.h"
#include "platform/file_system.h"
#include "platform/format.h"
#include "platform/shell.h"
#include "ui/dialogs.h"

namespace {

// A failure list ("path", "path", ) as its message: the last comma and blank go.
std::string ListMessage(const std::string& list, const std::string& message) {
  if (list.empty()) return {};
  return platform::Format(message, {list.substr(0, list.size() - 2)}) + "\r\n";
}

}  // namespace

std::string TInstF3::GroupName() {
  const std::string& group = ProductConfig.StartMenuGroup;
  return group.empty() ? group : group.substr(1, 100);
}

bool TInstF3::HasProblems() const {
  return !FilesNotUpdated.empty() || !FilesNotCreated.empty() || !GroupError.empty() ||
         !ShortcutsNotCreated.empty();
}

bool TInstF3::WillRunSetup() {
  const TProductConfig& c = ProductConfig;
  return !c.SetupRunFile.empty() && c.OptSetupRun && platform::Files().FileExists(c.SetupRunFile);
}

void TInstF3::FinishInstall() {
  const TProductConfig& c = ProductConfig;
  if (!c.SelfCopyName.empty()) PlaceFile(c.SelfCopyName);
  Label1->SetCaption(c.InstallCaption + c.StatusShortcuts);
  for (const TFileExt& e : c.FileExts) {
    RegisterFileExt(e.Ext, e.ProgDir, e.ProgName, e.TypeName, e.IconIndex);
  }
  CreateShortcuts();
  WriteUninstallLog(c.InstallDir + "\\UNINST\\" + c.UninstallLogName, LogLines, journal_);
  LogLines.clear();

  Finished = true;
  InstallOutcome =
      HasProblems() ? TInstallOutcome::InstalledWithProblems : TInstallOutcome::Installed;
  // Only now: until the log is written the abort path may need the files kept there.
  DeleteTree(StagingDir());
  Label1->SetCaption(c.InstallCaption);
  Hide();
  if (HasProblems() || c.OptFinalMessage) {
    ui::Dialogs().ShowMessage({"", ComposeReport(), ui::DialogKind::Information, ui::mbOK});
  }
  if (!HasProblems() && WillRunSetup()) {
    RunProgram(c.SetupRunFile, c.SetupRunParams, c.SetupRunDir, 0);
  }
  ui::Application().Terminate();
}

std::string TInstF3::ComposeReport() const {
  const TProductConfig& c = ProductConfig;
  const std::string& noun = c.ProductNoun;
  const std::string& genitive = c.ProductNounGenitive;
  const std::string& name = c.ProductName;
  const std::string placed =
      !c.Links.empty() && c.OptStartMenu
          ? platform::Format(c.MsgShortcutsPlaced, {genitive, name, GroupName()})
          : std::string();
  const std::string not_updated = ListMessage(FilesNotUpdated, c.MsgFilesNotUpdated);
  const std::string not_created = ListMessage(FilesNotCreated, c.MsgFilesNotCreated);

  if (!HasProblems()) {
    std::string msg = platform::Format(c.MsgInstalledOk, {genitive, name});
    if (!placed.empty()) msg += "\r\n" + placed;
    if (WillRunSetup()) msg += c.SetupRunNote;
    return msg;
  }
  std::string msg = platform::Format(c.MsgInstalled, {genitive, name}) + "\r\n";
  if (!GroupError.empty()) {
    // The shortcuts failed because their group is missing: the group error says it all.
    msg += not_updated + not_created + GroupError;
  } else {
    if (!placed.empty()) msg += placed + "\r\n";
    msg += not_updated + not_created + ListMessage(ShortcutsNotCreated, c.MsgShortcutsNotCreated);
  }
  return msg + platform::Format(c.MsgProblemsAdvice, {noun, name, genitive, name});
}

bool TInstF3::RunProgram(const std::string& file_name, const std::string& params,
                         const std::string& dir, int window_state) {
  constexpr int kShowCommands[] = {platform::kSwShow, platform::kSwShowMaximized,
                                   platform::kSwShowMinimized, platform::kSwShowMinNoActive};
  const int show =
      window_state >= 0 && window_state < 4 ? kShowCommands[window_state] : platform::kSwHide;
  return platform::SystemShell().Execute(file_name, params, dir, show);
}
