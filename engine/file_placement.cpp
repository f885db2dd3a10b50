// File placement: each extracted file moves from the staging directory to the install
// directory or, under "SYSTEM\", to the system directory; replaced files are kept aside
// for the abort path, locked ones lead to the Retry/Ignore question.
#include <algorithm>

#include "engine/mainstu3.h"
#include "engine/placeholders.h"
#include "platform/file_system.h"
#include "platform/format.h"
#include "platform/text.h"
#include "ui/dialogs.h"

namespace {

constexpr std::string_view kSystemPrefix = "SYSTEM\\";

// A name that stays below the directory it is placed in: no drive or stream colon, no
// leading separator, no ".." component.
bool StaysInside(const std::string& entry) {
  if (entry.empty() || entry.front() == '\\' || entry.front() == '/') return false;
  if (entry.find(':') != std::string::npos) return false;
  size_t start = 0;
  while (start <= entry.size()) {
    const size_t end = std::min(entry.find_first_of("\\/", start), entry.size());
    if (entry.compare(start, end - start, "..") == 0) return false;
    start = end + 1;
  }
  return true;
}

std::string DirectoryOf(const std::string& path) {
  const auto slash = path.find_last_of('\\');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

void AddQuoted(std::string& list, const std::string& path) {
  list += "\"" + path + "\", ";
}

}  // namespace

void TInstF3::UnZipper1EndUnZip(TUnZipper*, int file_index, const std::string&) {
  Label1->SetCaption(ProductConfig.InstallCaption + ProductConfig.StatusCopying);
  PlaceFile(UnZipper1.FullName(file_index));
}

void TInstF3::UnZipper1EntryDropped(int file_index) {
  const std::string entry = UnZipper1.FullName(file_index);
  if (!IsExcludedDir(DirectoryOf(entry))) AddQuoted(FilesNotCreated, TargetOf(entry));
}

bool TInstF3::IsExcludedDir(const std::string& dir) const {
  const auto& excluded = ProductConfig.ExcludedDirs;
  const std::string first = platform::TrimText(dir.substr(0, dir.find('\\')));
  if (first.empty() || !excluded) return false;
  return std::any_of(excluded->begin(), excluded->end(), [&](const std::string& name) {
    return platform::CompareTextLocale(name, first) == 0;
  });
}

bool TInstF3::IsSystemEntry(const std::string& entry) {
  return platform::AsciiUpper(entry).starts_with(kSystemPrefix);
}

bool TInstF3::IsCoreDll(const std::string& path) {
  const std::string upper = platform::AsciiUpper(path);
  return upper.find("QV4.DLL") != std::string::npos ||
         upper.find("QV4TOOLS.DLL") != std::string::npos;
}

bool TInstF3::MayReplace(const std::string& entry) const {
  const TProductConfig& c = ProductConfig;
  const auto protected_files = InForce(c.ProtectedFiles, c.ProtectedCount);
  return std::none_of(protected_files.begin(), protected_files.end(), [&](const std::string& name) {
    return platform::CompareTextLocale(name, entry) == 0;
  });
}

std::string TInstF3::TargetOf(const std::string& entry) const {
  const TProductConfig& c = ProductConfig;
  if (IsSystemEntry(entry)) return c.SystemDir + "\\" + entry.substr(kSystemPrefix.size());
  return c.InstallDir + "\\" + entry;
}

void TInstF3::PlaceFile(const std::string& entry) {
  if (IsExcludedDir(DirectoryOf(entry))) return;
  if (!StaysInside(entry)) {
    AddQuoted(FilesNotCreated, entry);
    return;
  }
  platform::FileSystem& fs = platform::Files();
  const std::string staged = StagingDir() + "\\" + entry;
  const std::string target = TargetOf(entry);
  if (IsSystemEntry(entry) && fs.FileExists(target) && !IsCoreDll(target)) {
    // Other system files are replaced only by a strictly newer copy.
    const auto existing = fs.DosDateTime(target);
    const auto incoming = fs.DosDateTime(staged);
    if (!existing || !incoming || *incoming <= *existing) return;
  }
  // The journal notes every directory made, so that the abort path removes it again.
  journal_.ForceDirectories(DirectoryOf(target));
  PlaceInto(entry, staged, target);
}

void TInstF3::PlaceInto(const std::string& entry, const std::string& staged,
                        const std::string& target) {
  platform::FileSystem& fs = platform::Files();
  const bool replaceable = MayReplace(entry);
  const bool exists = fs.FileExists(target);
  if (!replaceable && exists) {
    // A protected file that exists stays as it is.
    fs.Erase(staged);
  } else {
    const bool cleared = !exists || MoveAsideOrAsk(target);
    if (cleared && fs.Rename(staged, target)) {
      journal_.FileCreated(target);
    } else {
      // The old file stays where it was.
      if (exists && cleared) journal_.PutBackLast();
      AddQuoted(replaceable ? FilesNotUpdated : FilesNotCreated, target);
      fs.Erase(staged);
      return;
    }
  }
  if (!IsSystemEntry(entry)) LogLines.push_back(target);
}

bool TInstF3::MoveAsideOrAsk(const std::string& target) {
  const TProductConfig& c = ProductConfig;
  while (!journal_.KeepAside(target)) {
    const int answer = ui::Dialogs().ShowMessage(
        {"", platform::Format(c.MsgUpdateFailedRetry, {target, c.ProductName}),
         ui::DialogKind::Warning, ui::mbRetry | ui::mbIgnore});
    if (answer == ui::mrIgnore) return false;
  }
  return true;
}
