#include "engine/install_journal.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "engine/tree_removal.h"
#include "platform/exceptions.h"
#include "platform/file_system.h"
#include "platform/text.h"
#include "platform/text_set.h"

// The journal file: a first line, then one line per change, written before the change is
// made; "forget" cancels the line before it (a change that did not happen or was undone).
//
//   RIrovERO install journal 1
//   dir|C:\QV4\UNINST
//   staging|C:\QV4\UNINST\rirovero1_0.tmp
//   kept|00000021|C:\QV4\UNINST\rirovero1_0.kept\1|C:\QV4\readme_en.txt
//   file|C:\QV4\readme_en.txt
//   forget
//
// Paths are the program's own text: the journal is read back on the same machine.
namespace {

constexpr std::string_view kFirstLine = "RIrovERO install journal 1";
constexpr std::string_view kForget = "forget";

bool SamePath(std::string_view a, std::string_view b) {
  return platform::CompareTextLocale(a, b) == 0;
}

std::string_view NameOf(std::string_view path) {
  return path.substr(path.find_last_of('\\') + 1);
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
  const auto name = names->second.find(platform::TextLocaleKey(NameOf(path)));
  return name == names->second.end() ? path : dir + "\\" + name->second;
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
    Append(std::string(kFirstLine));
    for (const Change& change : changes_) Append(LineOf(change));
  } catch (const EStreamError&) {
    return false;
  }
  return true;
}

std::string InstallJournal::LineOf(const Change& change) {
  switch (change.kind) {
    case Kind::CreatedFile:
      return "file|" + change.path;
    case Kind::CreatedDir:
      return "dir|" + change.path;
    case Kind::StagingDir:
      return "staging|" + change.path;
    case Kind::KeptFile: {
      char attributes[9];
      std::snprintf(attributes, sizeof attributes, "%08X",
                    static_cast<unsigned>(change.attributes));
      return "kept|" + std::string(attributes) + "|" + change.kept_path + "|" + change.path;
    }
  }
  return {};
}

bool InstallJournal::ParseLine(const std::string& line, std::vector<Change>& changes) {
  if (line == kForget) {
    if (!changes.empty()) changes.pop_back();
    return true;
  }
  const size_t bar = line.find('|');
  if (bar == std::string::npos || bar + 1 == line.size()) return false;
  const std::string_view kind = std::string_view(line).substr(0, bar);
  const std::string rest = line.substr(bar + 1);
  if (kind == "file") {
    changes.push_back({Kind::CreatedFile, rest});
  } else if (kind == "dir") {
    changes.push_back({Kind::CreatedDir, rest});
  } else if (kind == "staging") {
    changes.push_back({Kind::StagingDir, rest});
  } else if (kind == "kept") {
    const size_t kept_bar = rest.find('|');
    const size_t path_bar = rest.find('|', kept_bar + 1);
    if (kept_bar == std::string::npos || path_bar == std::string::npos) return false;
    Change change(Kind::KeptFile, rest.substr(path_bar + 1),
                  rest.substr(kept_bar + 1, path_bar - kept_bar - 1));
    const auto [end, error] =
        std::from_chars(rest.data(), rest.data() + kept_bar, change.attributes, 16);
    if (kept_bar == 0 || error != std::errc() || end != rest.data() + kept_bar ||
        change.kept_path.empty() || change.path.empty()) {
      return false;
    }
    changes.push_back(std::move(change));
  } else {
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
  changes_.push_back(std::move(change));
}

void InstallJournal::Forget() {
  Append(std::string(kForget));
  changes_.pop_back();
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
  ClearReadOnly(path);
  if (!fs.Rename(path, kept_path)) {
    fs.SetAttributes(path, *attributes);
    Forget();
    return false;
  }
  return true;
}

bool InstallJournal::MoveInto(const std::string& staged, const std::string& target) {
  Note({Kind::CreatedFile, target});
  if (platform::Files().Rename(staged, target)) return true;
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
  if (!changes_.empty() && UndoFile(changes_.back())) Forget();
}

std::vector<KeptFile> InstallJournal::KeptOriginals() const {
  std::vector<KeptFile> kept;
  platform::TextSet seen;
  for (const Change& change : changes_) {
    if (change.kind != Kind::KeptFile && change.kind != Kind::CreatedFile) continue;
    if (!seen.Add(change.path)) continue;
    if (change.kind == Kind::KeptFile && change.keep == Keep::UntilRemoval) {
      kept.push_back({change.path, std::string(NameOf(change.kept_path)), change.attributes});
    }
  }
  return kept;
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
    if (change.kind == Kind::StagingDir) DeleteTree(change.path);
    if (change.kind != Kind::KeptFile) continue;
    // A kept file whose place stayed empty is no earlier copy of something: it stays.
    if (fs.Attributes(change.path) && !named.Contains(NameOf(change.kept_path))) {
      fs.Erase(change.kept_path);
    }
  }
  // Only an empty one goes.
  if (!keep_dir_.empty()) fs.RemoveDir(keep_dir_);
  changes_.clear();
  journal_path_.clear();
}

bool InstallJournal::UndoFile(const Change& change) {
  platform::FileSystem& fs = platform::Files();
  switch (change.kind) {
    case Kind::CreatedFile:
      // An extracted file may carry a stored read-only attribute.
      ClearReadOnly(change.path);
      return fs.Erase(change.path) || !fs.Attributes(change.path);
    case Kind::KeptFile:
      // Without its kept copy the file was never moved: the run ended before.
      if (!fs.Attributes(change.kept_path)) return true;
      if (!fs.Rename(change.kept_path, change.path)) return false;
      fs.SetAttributes(change.path, change.attributes);
      return true;
    case Kind::StagingDir:
      DeleteTree(change.path);
      return !fs.Attributes(change.path);
    case Kind::CreatedDir:
      return true;
  }
  return true;
}

std::vector<std::string> InstallJournal::Undo(std::vector<Change> changes,
                                              const std::string& journal_path,
                                              std::unique_ptr<TFileStream> file) {
  platform::FileSystem& fs = platform::Files();
  std::vector<bool> left(changes.size(), false);
  std::vector<std::string> not_put_back;
  for (size_t i = changes.size(); i-- > 0;) {
    const Change& change = changes[i];
    if (change.kind == Kind::CreatedDir || UndoFile(change)) continue;
    left[i] = true;
    const bool listed = std::any_of(not_put_back.begin(), not_put_back.end(),
                                    [&](const std::string& p) { return SamePath(p, change.path); });
    // The staging directory is the run's own: a rest of it is nobody's loss.
    if (change.kind != Kind::StagingDir && !listed) not_put_back.push_back(change.path);
  }
  const bool all_back = std::none_of(left.begin(), left.end(), [](bool l) { return l; });
  if (all_back) {
    file.reset();
    if (!journal_path.empty()) fs.Erase(journal_path);
  }
  // Deepest first; a directory still holding something stays.
  for (size_t i = changes.size(); i-- > 0;) {
    if (changes[i].kind != Kind::CreatedDir) continue;
    fs.RemoveDir(changes[i].path);
    left[i] = fs.DirExists(changes[i].path);
  }
  if (!all_back && !journal_path.empty()) {
    std::string text = std::string(kFirstLine) + "\r\n";
    for (size_t i = 0; i < changes.size(); ++i) {
      if (left[i]) text += LineOf(changes[i]) + "\r\n";
    }
    file.reset();
    platform::WriteWholeFile(journal_path, text);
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

std::vector<std::string> InstallJournal::PutBackUnfinishedRun(const std::string& journal_path) {
  if (!platform::Files().Attributes(journal_path)) return {};
  const auto text = platform::ReadWholeFile(journal_path);
  const std::vector<std::string> lines = platform::SplitLines(text.value_or(""));
  std::vector<Change> changes;
  bool readable = text && !lines.empty() && lines.front() == kFirstLine;
  for (size_t i = 1; readable && i < lines.size(); ++i) {
    readable = lines[i].empty() || ParseLine(lines[i], changes);
  }
  // A journal that cannot be read stays, and nothing it may name is touched.
  if (!readable) return {journal_path};
  return Undo(std::move(changes), journal_path, nullptr);
}
