// File placement: each extracted file moves from the staging directory to the install
// directory or, under "SYSTEM\", to the system directory; replaced files are kept aside
// (those of the install directory until the add-on is removed), locked ones lead to the
// Retry/Next question.
#include "engine/file_placement.h"

#include <algorithm>

#include "engine/install_run.h"
#include "engine/install_view.h"
#include "platform/file_name.h"
#include "platform/file_system.h"
#include "platform/format.h"
#include "platform/path_safety.h"
#include "platform/text.h"
#include "records/uninstall_record.h"

namespace {

constexpr std::string_view kSystemPrefix = "SYSTEM\\";

void AddQuoted(std::string& list, const std::string& path) {
  list += "\"" + path + "\", ";
}

}  // namespace

void InstallRun::OnEntryExtracted(int file_index) {
  view_.ShowStatus(config_.InstallCaption + config_.StatusCopying);
  const TZipHeaderInfo& entry = unzipper_.Entry(file_index);
  PlaceFile(unzipper_.FullName(file_index), FileSum{entry.UncompressedSize, entry.CRC32});
}

void InstallRun::OnEntryDropped(int file_index) {
  const std::string entry = unzipper_.FullName(file_index);
  if (IsExcludedDir(platform::ExtractFileDir(entry))) return;
  AddQuoted(problems_.files_not_created, TargetOf(entry));
  view_.Record(InstallEvent::FileRefused, TargetOf(entry));
}

bool InstallRun::IsExcludedDir(const std::string& dir) const {
  const auto& excluded = choice_.excluded_dirs;
  const std::string first = platform::TrimText(dir.substr(0, dir.find('\\')));
  if (first.empty()) return false;
  return std::any_of(excluded.begin(), excluded.end(), [&](const std::string& name) {
    return platform::CompareTextLocale(name, first) == 0;
  });
}

bool IsSystemEntry(const std::string& entry) {
  return platform::AsciiUpper(entry).starts_with(kSystemPrefix);
}

bool IsCoreDll(const std::string& path) {
  const std::string upper = platform::AsciiUpper(path);
  return upper.find("QV4.DLL") != std::string::npos ||
         upper.find("QV4TOOLS.DLL") != std::string::npos;
}

bool InstallRun::MayReplace(const std::string& entry) const {
  const ProductConfig& c = config_;
  const auto protected_files = InForce(c.ProtectedFiles, c.ProtectedCount);
  return std::none_of(protected_files.begin(), protected_files.end(), [&](const std::string& name) {
    return platform::CompareTextLocale(name, entry) == 0;
  });
}

std::string InstallRun::TargetOf(const std::string& entry) const {
  const ProductConfig& c = config_;
  if (IsSystemEntry(entry)) return c.SystemDir + "\\" + entry.substr(kSystemPrefix.size());
  return c.InstallDir + "\\" + entry;
}

void InstallRun::PlaceFile(const std::string& entry, std::optional<FileSum> sum) {
  if (IsExcludedDir(platform::ExtractFileDir(entry))) return;
  if (!platform::IsSafeRelativePath(entry)) {
    AddQuoted(problems_.files_not_created, entry);
    view_.Record(InstallEvent::FileRefused, entry);
    return;
  }
  platform::FileSystem& fs = platform::Files();
  const std::string staged = staging_dir_ + "\\" + entry;
  const std::string target = TargetOf(entry);
  if (IsBesideTheLog(LogPath(), target)) {
    // Only the run writes the log and what lies beside it; a payload's copy would be taken
    // for an earlier installation's.
    AddQuoted(problems_.files_not_created, target);
    view_.Record(InstallEvent::FileRefused, target);
    return;
  }
  if (IsSystemEntry(entry) && fs.FileExists(target) && !IsCoreDll(target)) {
    // Other system files are replaced only by a strictly newer copy.
    const auto existing = fs.DosDateTime(target);
    const auto incoming = fs.DosDateTime(staged);
    if (!existing || !incoming || *incoming <= *existing) {
      view_.Record(InstallEvent::FileLeftAsIs, target);
      return;
    }
  }
  // The journal notes every directory made, so that the abort path removes it again. A
  // folder is made or found once for all its files.
  const std::string dir = platform::ExtractFileDir(target);
  if (!target_dirs_.Contains(dir)) {
    journal_.ForceDirectories(dir);
    if (fs.DirExists(dir)) target_dirs_.Add(dir);
  }
  PlaceInto(entry, staged, target, sum);
}

void InstallRun::PlaceInto(const std::string& entry, const std::string& staged,
                           const std::string& target, std::optional<FileSum> sum) {
  platform::FileSystem& fs = platform::Files();
  const bool replaceable = MayReplace(entry);
  const bool exists = fs.FileExists(target);
  if (!replaceable && exists) {
    // A protected file that exists stays as it is.
    fs.Erase(staged);
    view_.Record(InstallEvent::FileLeftAsIs, target);
  } else {
    // The system directory's files stay replaced after removal; the others come back then.
    const auto keep =
        IsSystemEntry(entry) ? InstallJournal::Keep::ForTheRun : InstallJournal::Keep::UntilRemoval;
    const bool cleared = !exists || MoveAsideOrAsk(target, keep);
    if (!cleared || !journal_.MoveInto(staged, target, sum)) {
      // The old file stays where it was.
      if (exists && cleared) journal_.UndoLast();
      AddQuoted(replaceable ? problems_.files_not_updated : problems_.files_not_created, target);
      view_.Record(replaceable ? InstallEvent::FileNotUpdated : InstallEvent::FileNotCreated,
                   target);
      fs.Erase(staged);
      return;
    }
    if (exists) view_.Record(InstallEvent::FileKeptAside, target);
    view_.Record(InstallEvent::FilePlaced, target);
  }
  if (!IsSystemEntry(entry) && logged_files_.Add(target)) log_lines_.push_back(target);
}

bool InstallRun::MoveAsideOrAsk(const std::string& target, InstallJournal::Keep keep) {
  const ProductConfig& c = config_;
  while (!journal_.KeepAside(target, keep)) {
    if (!view_.AskRetry(platform::Format(c.MsgUpdateFailedRetry, {target, c.ProductName}))) {
      return false;
    }
  }
  return true;
}
