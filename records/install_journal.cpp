#include "records/install_journal.h"

#include <algorithm>
#include <unordered_map>

#include "decode/crc32.h"
#include "platform/exceptions.h"
#include "platform/file_name.h"
#include "platform/file_system.h"
#include "platform/text.h"
#include "platform/text_set.h"
#include "platform/tree_removal.h"
#include "records/journal_lines.h"

namespace {

// Moves a file to `to`, where nothing was. A move to another volume copies, and one that fails
// part-way (a full disk) may leave its partial copy at `to`: it goes, so that no empty or cut
// file stays in a place where nothing was.
bool MoveWhole(const std::string& from, const std::string& to) {
  platform::FileSystem& fs = platform::Files();
  if (fs.Rename(from, to)) return true;
  if (fs.Attributes(from) && fs.Attributes(to)) {
    platform::ClearReadOnly(to);
    fs.Erase(to);
  }
  return false;
}

}  // namespace

// The path with its file name as the directory stores it (the payload's may differ in case),
// so that a kept file goes back under its own name. Each directory is listed once: the
// originals in it were all there before the run.
std::string InstallJournal::StoredSpelling(const std::string& path) {
  const size_t slash = path.find_last_of('\\');
  if (slash == std::string::npos) return path;
  const std::string dir = path.substr(0, slash);
  auto [names, first] = stored_names_.try_emplace(platform::TextLocaleKey(dir));
  if (first) {
    for (const platform::DirEntry& entry : platform::Files().List(dir)) {
      names->second.emplace(platform::TextLocaleKey(entry.name), entry.name);
    }
  }
  const auto name = names->second.find(platform::TextLocaleKey(platform::ExtractFileName(path)));
  return name == names->second.end() ? path : dir + "\\" + name->second;
}

std::optional<bool> FileHasSum(const std::string& path, const FileSum& sum) {
  if (platform::Files().FileSize(path) != sum.size) return false;
  std::unique_ptr<TFileStream> in;
  try {
    in = platform::Files().Open(path, platform::FileMode::Read);
  } catch (const EStreamError&) {
    return std::nullopt;
  }
  std::vector<uint8_t> buffer(1 << 16);
  uint32_t crc = 0xFFFFFFFF;
  for (int32_t n; (n = in->Read(buffer.data(), static_cast<int32_t>(buffer.size()))) > 0;) {
    crc = crc32::Update(crc, buffer.data(), static_cast<size_t>(n));
  }
  return ~crc == sum.crc;
}

InstallJournal::InstallJournal() = default;
InstallJournal::~InstallJournal() = default;

bool InstallJournal::Start(const std::string& journal_path, const std::string& keep_dir) {
  keep_dir_ = keep_dir;
  kept_count_ = 0;
  try {
    file_ = platform::Files().Open(journal_path, platform::FileMode::Create);
  } catch (const EStreamError&) {
    return false;
  }
  journal_path_ = journal_path;
  try {
    Append(std::string(kInstallJournalFirstLine));
    next_ordinal_ = 1;
    for (Change& change : changes_) {
      Append(LineOf(change));
      change.ordinal = next_ordinal_++;
    }
  } catch (const EStreamError&) {
    return false;
  }
  return true;
}

void InstallJournal::Append(const std::string& line) {
  if (!file_) return;
  const std::string text = line + "\r\n";
  const auto size = static_cast<int32_t>(text.size());
  if (file_->Write(text.data(), size) != size) throw EStreamError("Stream write error");
}

void InstallJournal::Note(Change change) {
  Append(LineOf(change));
  change.ordinal = next_ordinal_++;
  changes_.push_back(std::move(change));
}

void InstallJournal::Forget() {
  // Forgotten in memory first: when the file cannot take the line, the run's own rollback
  // still knows, and a put-back after a kill finds the state it expects missing.
  changes_.pop_back();
  Append(std::string(kForgetLine));
}

bool InstallJournal::KeepAside(const std::string& path, Keep keep) {
  platform::FileSystem& fs = platform::Files();
  const auto attributes = fs.Attributes(path);
  if (!attributes) return false;
  if (!fs.DirExists(keep_dir_) && !MakeDir(keep_dir_)) return false;
  std::string kept_path;
  do {
    kept_path = keep_dir_ + "\\" + std::to_string(++kept_count_);
  } while (fs.Attributes(kept_path));
  Note({Kind::KeptFile, StoredSpelling(path), kept_path, *attributes, keep});
  platform::ClearReadOnly(path);
  if (!MoveWhole(path, kept_path)) {
    fs.SetAttributes(path, *attributes);
    Forget();
    return false;
  }
  return true;
}

bool InstallJournal::MoveInto(const std::string& staged, const std::string& target,
                              std::optional<FileSum> sum) {
  // A file there is not the run's: it is never noted as made, so no rollback deletes it.
  if (platform::Files().Attributes(target)) return false;
  Note({Kind::CreatedFile, target, {}, 0, Keep::ForTheRun, sum});
  if (MoveWhole(staged, target)) return true;
  Forget();
  return false;
}

void InstallJournal::FileCreated(const std::string& path) {
  Note({Kind::CreatedFile, path});
}

bool InstallJournal::MakeDir(const std::string& dir) {
  // Noted first: a directory made and not noted could not be removed again.
  Note({Kind::CreatedDir, dir});
  if (platform::Files().MakeDir(dir)) return true;
  Forget();
  return false;
}

void InstallJournal::ForceDirectories(const std::string& dir) {
  std::string path = dir;
  while (!path.empty() && path.back() == '\\') path.pop_back();
  if (path.empty() || platform::Files().DirExists(path)) return;
  const auto slash = path.find_last_of('\\');
  if (slash != std::string::npos && slash > 0) ForceDirectories(path.substr(0, slash));
  // A bare drive is never made.
  if (path.size() == 2 && path[1] == ':') return;
  MakeDir(path);
}

bool InstallJournal::MakeStagingDir(const std::string& dir) {
  Note({Kind::StagingDir, dir});
  if (platform::Files().MakeDir(dir)) return true;
  Forget();
  return false;
}

void InstallJournal::UndoLast() {
  // A change that cannot be undone stays, for the run's end to deal with.
  if (!changes_.empty() && UndoFile(changes_.back()) == Outcome::Done) Forget();
}

std::vector<KeptFile> InstallJournal::KeptOriginals() const {
  std::vector<KeptFile> kept;
  platform::TextSet seen;
  for (const Change& change : changes_) {
    if (change.kind != Kind::KeptFile && change.kind != Kind::CreatedFile) continue;
    if (!seen.Add(change.path)) continue;
    if (change.kind == Kind::KeptFile && change.keep == Keep::UntilRemoval) {
      kept.push_back({change.path, platform::ExtractFileName(change.kept_path), change.attributes});
    }
  }
  return kept;
}

std::vector<PlacedFile> InstallJournal::PlacedSums() const {
  std::vector<PlacedFile> placed;
  std::unordered_map<std::string, size_t> index;
  for (const Change& change : changes_) {
    if (change.kind != Kind::CreatedFile) continue;
    const auto [it, added] = index.emplace(platform::TextLocaleKey(change.path), placed.size());
    if (added) placed.push_back({change.path, {}});
    if (change.sum) {
      placed[it->second].sum = *change.sum;
    } else {
      placed[it->second].path.clear();  // made again without a known sum
    }
  }
  std::erase_if(placed, [](const PlacedFile& p) { return p.path.empty(); });
  return placed;
}

std::vector<std::string> InstallJournal::CreatedDirs() const {
  std::vector<std::string> dirs;
  for (const Change& change : changes_) {
    if (change.kind == Kind::CreatedDir) dirs.push_back(change.path);
  }
  return dirs;
}

void InstallJournal::Commit(const std::vector<std::string>& kept_names) {
  platform::FileSystem& fs = platform::Files();
  file_.reset();
  if (!journal_path_.empty()) fs.Erase(journal_path_);
  const platform::TextSet named(kept_names);
  for (const Change& change : changes_) {
    if (change.kind == Kind::StagingDir) platform::DeleteTree(change.path);
    if (change.kind != Kind::KeptFile) continue;
    // A kept file whose place stayed empty is no earlier copy of something: it stays.
    if (fs.Attributes(change.path) &&
        !named.Contains(platform::ExtractFileName(change.kept_path))) {
      fs.Erase(change.kept_path);
    }
  }
  // Only an empty one goes.
  if (!keep_dir_.empty()) fs.RemoveDir(keep_dir_);
  changes_.clear();
  journal_path_.clear();
}

InstallJournal::Outcome InstallJournal::UndoFile(const Change& change) {
  platform::FileSystem& fs = platform::Files();
  switch (change.kind) {
    case Kind::CreatedFile:
      if (!fs.Attributes(change.path)) return Outcome::Done;
      if (change.sum) {
        const std::optional<bool> same = FileHasSum(change.path, *change.sum);
        if (!same) return Outcome::Failed;
        if (!*same) return Outcome::Changed;
      }
      // An extracted file may carry a stored read-only attribute.
      platform::ClearReadOnly(change.path);
      return fs.Erase(change.path) || !fs.Attributes(change.path) ? Outcome::Done : Outcome::Failed;
    case Kind::KeptFile:
      // Without its kept copy the file was never moved (the run ended before, perhaps with
      // its read-only attribute cleared), or it went back already: either way it gets its
      // attributes, which may not have followed it when a kill came between.
      if (fs.Attributes(change.kept_path) &&
          (fs.Attributes(change.path) || !MoveWhole(change.kept_path, change.path))) {
        return Outcome::Failed;
      }
      if (fs.Attributes(change.path)) fs.SetAttributes(change.path, change.attributes);
      return Outcome::Done;
    case Kind::StagingDir:
      platform::DeleteTree(change.path);
      return fs.Attributes(change.path) ? Outcome::Failed : Outcome::Done;
    case Kind::CreatedDir:
      return Outcome::Done;
  }
  return Outcome::Done;
}

void InstallJournal::Replay(std::vector<Change>& changes, TFileStream* marks) {
  for (size_t i = changes.size(); i-- > 0;) {
    Change& change = changes[i];
    if (change.kind == Kind::CreatedDir || change.outcome == Outcome::Done) continue;
    change.outcome = UndoFile(change);
    if (change.outcome != Outcome::Done || marks == nullptr) continue;
    // Marked at once: a replay killed after this step and run again must not undo it again
    // (a created file's place may by then hold the original that came back).
    const std::string line = DoneLine(change.ordinal) + "\r\n";
    const auto size = static_cast<int32_t>(line.size());
    if (marks->Write(line.data(), size) != size) marks = nullptr;  // the state checks remain
  }
}

std::unique_ptr<TFileStream> InstallJournal::OpenForMarks(const std::string& path) {
  try {
    return platform::Files().Open(path, platform::FileMode::Append);
  } catch (const EStreamError&) {
    return nullptr;  // unmarked, each step still checks the state it expects
  }
}

void InstallJournal::Replay(std::vector<Change>& changes, const std::string& path) {
  Replay(changes, OpenForMarks(path).get());
}

std::vector<std::string> InstallJournal::Undo(std::vector<Change> changes,
                                              const std::string& journal_path,
                                              std::unique_ptr<TFileStream> file) {
  platform::FileSystem& fs = platform::Files();
  if (!file && !journal_path.empty()) file = OpenForMarks(journal_path);
  Replay(changes, file.get());
  std::vector<bool> left(changes.size(), false);
  std::vector<std::string> not_put_back;
  platform::TextSet listed;
  for (size_t i = changes.size(); i-- > 0;) {
    const Change& change = changes[i];
    if (change.outcome != Outcome::Failed) continue;
    left[i] = true;
    // The staging directory is the run's own: a rest of it is nobody's loss.
    if (change.kind != Kind::StagingDir && listed.Add(change.path)) {
      not_put_back.push_back(change.path);
    }
  }
  const bool all_back = std::none_of(left.begin(), left.end(), [](bool l) { return l; });
  file.reset();
  // Deepest first; a directory still holding something stays. Those holding the journal go
  // once it has gone, the last step.
  const auto remove_dirs = [&] {
    for (size_t i = changes.size(); i-- > 0;) {
      if (changes[i].kind != Kind::CreatedDir) continue;
      fs.RemoveDir(changes[i].path);
      left[i] = fs.DirExists(changes[i].path);
    }
  };
  remove_dirs();
  if (all_back && !journal_path.empty() && fs.Erase(journal_path)) remove_dirs();
  if (!all_back && !journal_path.empty()) {
    std::string text = std::string(kInstallJournalFirstLine) + "\r\n";
    for (size_t i = 0; i < changes.size(); ++i) {
      if (left[i]) text += LineOf(changes[i]) + "\r\n";
    }
    platform::ReplaceWholeFile(journal_path, text);
  }
  return not_put_back;
}

std::vector<std::string> InstallJournal::RollBack() {
  std::vector<std::string> not_put_back =
      Undo(std::move(changes_), journal_path_, std::move(file_));
  changes_.clear();
  journal_path_.clear();
  return not_put_back;
}

std::optional<InstallJournal::File> InstallJournal::Read(const std::string& path) {
  const auto text = platform::ReadWholeFile(path);
  if (!text) return std::nullopt;
  const std::vector<std::string> lines = platform::SplitLines(*text);
  if (lines.empty() ||
      (lines.front() != kInstallJournalFirstLine && lines.front() != kRemovalJournalFirstLine)) {
    return std::nullopt;
  }
  File file;
  file.removal = lines.front() == kRemovalJournalFirstLine;
  size_t first = 1;
  if (file.removal) {
    if (lines.size() < 2 || !lines[1].starts_with(kLogHeaderKind)) return std::nullopt;
    file.log_header = lines[1].substr(kLogHeaderKind.size());
    first = 2;
  }
  int ordinal = 0;
  for (size_t i = first; i < lines.size(); ++i) {
    if (!lines[i].empty() && !ParseLine(lines[i], file.changes, ordinal)) return std::nullopt;
  }
  return file;
}

bool InstallJournal::WriteRemoval(const std::string& path, const std::string& log_header,
                                  std::vector<Change>& changes) {
  std::string text = std::string(kRemovalJournalFirstLine) + "\r\n" + std::string(kLogHeaderKind) +
                     log_header + "\r\n";
  int ordinal = 0;
  for (Change& change : changes) {
    text += LineOf(change) + "\r\n";
    change.ordinal = ++ordinal;
  }
  return platform::ReplaceWholeFile(path, text);
}

std::vector<std::string> InstallJournal::PutBackUnfinishedRun(const std::string& journal_path) {
  if (!platform::Files().Attributes(journal_path)) return {};
  auto file = Read(journal_path);
  // A journal that cannot be read stays, and nothing it may name is touched; a removal's is
  // finished by the uninstaller, which rewrites the log and the record with it.
  if (!file || file->removal) return {journal_path};
  return Undo(std::move(file->changes), journal_path, nullptr);
}
