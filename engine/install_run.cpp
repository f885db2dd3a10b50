// The install run: the configuration made concrete for the chosen directory, the staging
// and UNINST directories, the progress range, the volume loop and the abort path.
#include "engine/install_run.h"

#include <exception>

#include "engine/install_view.h"
#include "engine/placeholders.h"
#include "engine/tree_removal.h"
#include "platform/file_system.h"
#include "platform/format.h"
#include "platform/text.h"

InstallRun::InstallRun(const ProductConfig& config, InstallChoice choice,
                       std::string installer_path, InstallView& view)
    : config_(config),
      choice_(std::move(choice)),
      installer_path_(std::move(installer_path)),
      view_(view) {
  config_.InstallDir = choice_.install_dir;
  unzipper_.SetPrompts(&view_.Prompts());
  unzipper_.RecreateDirs = true;
  unzipper_.OverwriteMode = Always;
  unzipper_.DoAll = true;
  unzipper_.OnTotalPercentDone = [this](TUnZipper*, int percent) { OnPercentDone(percent); };
  unzipper_.OnEndUnZip = [this](TUnZipper*, int index, const std::string&) {
    OnEntryExtracted(index);
  };
  unzipper_.OnSkippingFile = [this](TUnZipper*, TSkipReason, const std::string&, int index) {
    OnEntryDropped(index);
  };
  unzipper_.OnBadCRC = [this](TUnZipper*, uint32_t, uint32_t, int index) { OnEntryDropped(index); };
}

std::string InstallRun::StagingDir() const {
  return config_.InstallDir + "\\TEMP";
}

InstallOutcome InstallRun::Execute() {
  const ProductConfig& c = config_;
  view_.KeepResponsive();
  PrepareConfiguration();

  unzipper_.Password = c.ArchivePassword;
  unzipper_.SetDestDir(StagingDir());
  progress_ = 0;
  view_.ShowProgress(progress_);
  view_.SetProgressSteps(c.VolumeCount * 100 + static_cast<int>(c.Links.size()) * 5);
  problems_ = {};
  current_volume_ = 1;
  journal_.Start(StagingDir() + "\\~kept");

  const bool ready = PrepareDirectories();
  log_lines_ = {c.UninstallCaption + "|" + c.UninstallQuestion + "|" + c.UninstallDone + "|" +
                c.UninstallIncomplete + "|"};
  for (const std::string& line : InForce(c.LogDirs, c.LogDirCount)) {
    log_lines_.push_back(SubstInstallDir(line, c.InstallDir));
  }
  finished_ = false;

  if (ready) ExtractVolumes();
  if (finished_) {
    return problems_.Any() ? InstallOutcome::InstalledWithProblems : InstallOutcome::Installed;
  }
  AbortInstall();
  return InstallOutcome::Aborted;
}

void InstallRun::PrepareConfiguration() {
  ProductConfig& c = config_;
  const auto subst = [&c](std::string& text) { text = SubstInstallDir(text, c.InstallDir); };
  subst(c.SetupRunFile);
  subst(c.SetupRunDir);
  c.SetupParams =
      platform::TrimText(SubstStartDir(SubstInstallDir(c.SetupParams, c.InstallDir), c.SourceDir));
  c.SetupRunParams =
      c.SetupParams.empty() ? SubstInstallDir(c.SetupRunParams, c.InstallDir) : c.SetupParams;
  for (std::string& dir : c.CreateDirs) subst(dir);
  for (TLink& link : c.Links) {
    subst(link.Target);
    subst(link.Params);
    subst(link.WorkDir);
    subst(link.LinkDir);
  }
  for (TFileExt& association : c.FileExts) subst(association.ProgDir);
}

bool InstallRun::PrepareDirectories() {
  const ProductConfig& c = config_;
  platform::FileSystem& fs = platform::Files();
  // A directory that cannot be made here fails the placements below it, which report it.
  for (const std::string& dir : c.CreateDirs) journal_.ForceDirectories(dir);
  for (const std::string& dir : {c.InstallDir + "\\UNINST", StagingDir()}) {
    if (!fs.DirExists(dir) && !journal_.MakeDir(dir)) return false;
  }
  if (!c.SelfCopyName.empty()) {
    // A copy that fails is noticed when the finishing step cannot place it.
    const std::string copy = StagingDir() + "\\" + c.SelfCopyName;
    fs.Copy(installer_path_, copy, false);
    ClearReadOnly(copy);
  }
  return true;
}

void InstallRun::ExtractVolumes() {
  const ProductConfig& c = config_;
  try {
    for (int32_t i = 1; i <= c.VolumeCount; ++i) {
      unzipper_.SetZipName(c.SourceDir + "\\" + c.DataFileName + VolumeSuffix(i));
      current_volume_ = i;
      unzipper_.UnZip();
    }
    // Every volume is extracted, whatever its last entry was.
    FinishInstall();
  } catch (const std::exception&) {
    // The archive could not be read or the log not written: Execute takes the abort path.
  }
}

void InstallRun::OnPercentDone(int percent) {
  progress_ = current_volume_ * 100 + percent - 100;
  view_.ShowProgress(progress_);
}

void InstallRun::AbortInstall() {
  const ProductConfig& c = config_;
  view_.ShowError(
      platform::Format(c.MsgDataCopyError, {c.DataFileName + VolumeSuffix(current_volume_)}));
  // Files this run made go, files it replaced or deleted come back, and the directories it
  // made go when empty. A kept file that cannot go back stays in the staging directory.
  const bool restored = journal_.RollBack();
  log_lines_.clear();
  if (restored) DeleteTree(StagingDir());
  platform::Files().RemoveDir(c.InstallDir);
}
