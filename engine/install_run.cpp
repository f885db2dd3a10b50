// The install run: the configuration made concrete for the chosen directory, the staging
// and UNINST directories, the progress range, the volume loop and the abort path.
#include <exception>

#include "engine/install_outcome.h"
#include "engine/mainstu3.h"
#include "engine/placeholders.h"
#include "engine/tree_removal.h"
#include "platform/file_system.h"
#include "platform/format.h"
#include "platform/text.h"
#include "ui/dialogs.h"

TInstallOutcome InstallOutcome = TInstallOutcome::NotInstalled;

namespace {

void SubstInstallDirIn(std::string& text) {
  text = SubstInstallDir(text);
}

}  // namespace

void TInstF3::FormShow(ui::TObject*) {
  // Activation comes again after every message box the run shows.
  if (run_started_) return;
  run_started_ = true;
  TProductConfig& c = ProductConfig;
  ui::Application().ProcessMessages();
  PrepareConfiguration();

  UnZipper1.Password = c.ArchivePassword;
  UnZipper1.SetDestDir(StagingDir());
  ProgressBar1->SetPosition(0);
  ProgressBar1->SetRange(0, c.VolumeCount * 100 + static_cast<int>(c.Links.size()) * 5);
  FilesNotUpdated.clear();
  FilesNotCreated.clear();
  ShortcutsNotCreated.clear();
  GroupError.clear();
  CurrentVolume = 1;
  journal_.Start(StagingDir() + "\\~kept");

  const bool ready = PrepareDirectories();
  LogLines = {c.UninstallCaption + "|" + c.UninstallQuestion + "|" + c.UninstallDone + "|" +
              c.UninstallIncomplete + "|"};
  for (const std::string& line : InForce(c.LogDirs, c.LogDirCount)) {
    LogLines.push_back(SubstInstallDir(line));
  }
  Finished = false;

  if (ready) ExtractVolumes();
  if (!Finished) AbortInstall();
}

void TInstF3::PrepareConfiguration() {
  TProductConfig& c = ProductConfig;
  SubstInstallDirIn(c.SetupRunFile);
  SubstInstallDirIn(c.SetupRunDir);
  c.SetupParams = platform::TrimText(SubstStartDir(SubstInstallDir(c.SetupParams)));
  c.SetupRunParams = c.SetupParams.empty() ? SubstInstallDir(c.SetupRunParams) : c.SetupParams;
  for (std::string& dir : c.CreateDirs) SubstInstallDirIn(dir);
  for (TLink& link : c.Links) {
    SubstInstallDirIn(link.Target);
    SubstInstallDirIn(link.Params);
    SubstInstallDirIn(link.WorkDir);
    SubstInstallDirIn(link.LinkDir);
  }
  for (TFileExt& association : c.FileExts) SubstInstallDirIn(association.ProgDir);
}

bool TInstF3::PrepareDirectories() {
  const TProductConfig& c = ProductConfig;
  platform::FileSystem& fs = platform::Files();
  // A directory that cannot be made here fails the placements below it, which report it.
  for (const std::string& dir : c.CreateDirs) journal_.ForceDirectories(dir);
  for (const std::string& dir : {c.InstallDir + "\\UNINST", StagingDir()}) {
    if (!fs.DirExists(dir) && !journal_.MakeDir(dir)) return false;
  }
  if (!c.SelfCopyName.empty()) {
    // A copy that fails is noticed when the finishing step cannot place it.
    const std::string copy = StagingDir() + "\\" + c.SelfCopyName;
    fs.Copy(ui::Application().ExeName(), copy, false);
    ClearReadOnly(copy);
  }
  return true;
}

void TInstF3::ExtractVolumes() {
  const TProductConfig& c = ProductConfig;
  try {
    for (int32_t i = 1; i <= c.VolumeCount; ++i) {
      UnZipper1.SetZipName(c.SourceDir + "\\" + c.DataFileName + VolumeSuffix(i));
      CurrentVolume = i;
      UnZipper1.UnZip();
    }
    // Every volume is extracted, whatever its last entry was.
    FinishInstall();
  } catch (const std::exception&) {
    // The archive could not be read or the log not written: FormShow takes the abort path.
  }
}

void TInstF3::AbortInstall() {
  const TProductConfig& c = ProductConfig;
  ui::Dialogs().ShowMessage(
      {"", platform::Format(c.MsgDataCopyError, {c.DataFileName + VolumeSuffix(CurrentVolume)}),
       ui::DialogKind::Error, ui::mbOK});
  // Files this run made go, files it replaced or deleted come back, and the directories it
  // made go when empty. A kept file that cannot go back stays in the staging directory.
  const bool restored = journal_.RollBack();
  LogLines.clear();
  if (restored) DeleteTree(StagingDir());
  platform::Files().RemoveDir(c.InstallDir);
  InstallOutcome = TInstallOutcome::Aborted;
  ui::Application().Terminate();
}
