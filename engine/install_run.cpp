// The install run: the configuration made concrete for the chosen directory, the staging
// and UNINST directories, the progress range, the volume loop and the abort path.
#include "engine/install_run.h"

#include <exception>

#include "engine/file_placement.h"
#include "engine/install_view.h"
#include "engine/placeholders.h"
#include "platform/exceptions.h"
#include "platform/file_system.h"
#include "platform/format.h"
#include "platform/text.h"
#include "platform/tree_removal.h"
#include "records/uninstall_record.h"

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

std::string LogPathOf(const ProductConfig& config, const std::string& install_dir) {
  return install_dir + "\\UNINST\\" + config.UninstallLogName;
}

std::vector<std::string> PutBackKilledRun(const ProductConfig& config,
                                          const std::string& install_dir) {
  return InstallJournal::PutBackUnfinishedRun(
      NamedLikeTheLog(LogPathOf(config, install_dir), ".run"));
}

std::string NotPutBackMessage(const ProductConfig& config, const std::vector<std::string>& paths) {
  std::string list;
  for (const std::string& path : paths) list += (list.empty() ? "\"" : ", \"") + path + "\"";
  return platform::Format(config.MsgNotPutBack, {list});
}

std::string InstallRun::LogPath() const {
  return LogPathOf(config_, config_.InstallDir);
}

InstallOutcome InstallRun::Execute() {
  const ProductConfig& c = config_;
  view_.KeepResponsive();
  PrepareConfiguration();

  unzipper_.Password = c.ArchivePassword;
  progress_ = 0;
  view_.ShowProgress(progress_);
  view_.SetProgressSteps(c.VolumeCount * 100 + static_cast<int>(c.Links.size()) * 5);
  problems_ = {};
  current_volume_ = 1;
  log_lines_ = {c.UninstallCaption + "|" + c.UninstallQuestion + "|" + c.UninstallDone + "|" +
                c.UninstallIncomplete + "|"};
  for (const std::string& line : InForce(c.LogDirs, c.LogDirCount)) {
    log_lines_.push_back(SubstInstallDir(line, c.InstallDir));
  }
  finished_ = false;

  // A run that was killed left its journal: the machine goes back as it was before it.
  not_put_back_ = PutBackKilledRun(c, c.InstallDir);
  if (!not_put_back_.empty()) {
    view_.ShowError(NotPutBackMessage(c, not_put_back_));
    return InstallOutcome::NotPutBack;
  }
  // Refused before anything changes when the disks cannot take the payload; a payload that
  // cannot be read is left to the extraction, which says why.
  if (const std::optional<PayloadBytes> payload = MeasurePayload()) {
    const std::vector<SpaceShortage> shortages = FindShortages(c.InstallDir, c.SystemDir, *payload);
    if (!shortages.empty()) {
      view_.ShowError(ShortageMessage(c, shortages));
      return InstallOutcome::Aborted;
    }
  }
  bool ready = false;
  try {
    ready = PrepareDirectories();
  } catch (const std::exception& e) {
    // The journal could not note a change: nothing more is changed.
    NoteStopReason(e);
  }
  if (ready) ExtractVolumes();
  if (finished_) {
    return problems_.Any() ? InstallOutcome::InstalledWithProblems : InstallOutcome::Installed;
  }
  return AbortInstall();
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
  const std::string uninst = c.InstallDir + "\\UNINST";
  if (!fs.DirExists(uninst) && !journal_.MakeDir(uninst)) return false;
  if (!journal_.Start(NamedLikeTheLog(LogPath(), ".run"), KeptDirOf(LogPath()))) return false;
  // A directory that cannot be made here fails the placements below it, which report it.
  for (const std::string& dir : c.CreateDirs) journal_.ForceDirectories(dir);
  // Never a folder that was there before: only the run's own goes at its end.
  for (int n = 1; n <= 100 && staging_dir_.empty(); ++n) {
    const std::string name =
        NamedLikeTheLog(LogPath(), n == 1 ? ".tmp" : ".tmp" + std::to_string(n));
    if (!fs.Attributes(name)) staging_dir_ = name;
  }
  if (staging_dir_.empty() || !journal_.MakeStagingDir(staging_dir_)) return false;
  unzipper_.SetDestDir(staging_dir_);
  if (!c.SelfCopyName.empty()) {
    // A copy that fails is noticed when the finishing step cannot place it.
    const std::string copy = staging_dir_ + "\\" + c.SelfCopyName;
    fs.Copy(installer_path_, copy, false);
    platform::ClearReadOnly(copy);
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
  } catch (const std::exception& e) {
    // The archive could not be read or the log not written: Execute takes the abort path.
    NoteStopReason(e);
  }
}

std::optional<PayloadBytes> InstallRun::MeasurePayload() {
  const ProductConfig& c = config_;
  PayloadBytes bytes;
  try {
    for (int32_t i = 1; i <= c.VolumeCount; ++i) {
      unzipper_.SetZipName(c.SourceDir + "\\" + c.DataFileName + VolumeSuffix(i));
      unzipper_.OpenZip();
      for (int index = 0; index < unzipper_.Count(); ++index) {
        // A size beyond 2^62 is no payload of ours: the extraction refuses it.
        const int64_t size = unzipper_.Entry(index).UncompressedSize;
        if (size < 0 || size > (int64_t{1} << 62)) return std::nullopt;
        bytes.all += static_cast<uint64_t>(size);
        if (IsSystemEntry(unzipper_.FullName(index))) bytes.system += static_cast<uint64_t>(size);
        if (bytes.all > (uint64_t{1} << 62)) return std::nullopt;
      }
      unzipper_.CloseZip();
    }
  } catch (const std::exception&) {
    return std::nullopt;
  }
  return bytes;
}

void InstallRun::NoteStopReason(const std::exception& e) {
  // The abort path's message gives this reason after the general one; a file that could not
  // be written on a disk that is full says so too.
  stop_reason_ = e.what();
  if (dynamic_cast<const EStreamError*>(&e) == nullptr) return;
  if (const auto full = DiskFullMessage(config_, config_.InstallDir)) {
    stop_reason_ += "\r\n" + *full;
  }
}

void InstallRun::OnPercentDone(int percent) {
  progress_ = current_volume_ * 100 + percent - 100;
  view_.ShowProgress(progress_);
}

InstallOutcome InstallRun::AbortInstall() {
  const ProductConfig& c = config_;
  std::string message =
      platform::Format(c.MsgDataCopyError, {c.DataFileName + VolumeSuffix(current_volume_)});
  if (!stop_reason_.empty()) message += "\r\n" + stop_reason_;
  view_.ShowError(message);
  // Files this run made go, files it replaced or deleted come back, its staging directory
  // goes, and the directories it made go when empty. What cannot go back stays noted in the
  // journal, kept files included, for the next run.
  not_put_back_ = journal_.RollBack();
  log_lines_.clear();
  platform::Files().RemoveDir(c.InstallDir);
  if (not_put_back_.empty()) return InstallOutcome::Aborted;
  view_.ShowError(NotPutBackMessage(c, not_put_back_));
  return InstallOutcome::NotPutBack;
}
