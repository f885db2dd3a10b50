#include "uninstaller/removal.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "platform/file_name.h"
#include "platform/file_system.h"
#include "platform/path_safety.h"
#include "platform/text.h"
#include "platform/tree_removal.h"
#include "records/install_journal.h"

namespace {

// The identity of a path for look-ups among many: letters compared as the system does.
std::string Key(std::string_view path) {
  return platform::TextLocaleKey(path);
}

bool IsShortcut(std::string_view path) {
  return path.size() > 4 && platform::CompareTextAscii(path.substr(path.size() - 4), ".lnk") == 0;
}

// What a log and its record may touch.
class Scope {
 public:
  Scope(const std::string& log_path, const std::vector<std::string>& shortcut_folders)
      : log_path_(log_path), shortcut_folders_(shortcut_folders) {
    const std::string uninst = platform::ExtractFileDir(log_path);
    if (platform::IsPlainFullPath(log_path) &&
        platform::CompareTextAscii(platform::ExtractFileName(uninst), "UNINST") == 0) {
      install_dir_ = platform::ExtractFileDir(uninst);
    }
  }

  bool MayRemoveFile(const std::string& path) const {
    if (!platform::IsPlainFullPath(path) || IsBesideTheLog(log_path_, path)) return false;
    return platform::IsBelow(path, install_dir_) ||
           (IsShortcut(path) &&
            std::any_of(shortcut_folders_.begin(), shortcut_folders_.end(),
                        [&](const std::string& f) { return platform::IsBelow(path, f); }));
  }

  // Strictly inside the install directory or a shortcut folder, and holding neither.
  bool MayRemoveDir(const std::string& dir) const {
    const auto holds = [&](const std::string& f) {
      return platform::PathInside(f, dir).has_value();
    };
    const auto inside = [&](const std::string& f) { return platform::IsBelow(dir, f); };
    if (!platform::IsPlainFullPath(dir) || holds(install_dir_)) return false;
    return std::none_of(shortcut_folders_.begin(), shortcut_folders_.end(), holds) &&
           (inside(install_dir_) ||
            std::any_of(shortcut_folders_.begin(), shortcut_folders_.end(), inside));
  }

 private:
  std::string log_path_;
  std::string install_dir_;  // empty when the log does not lie in a folder UNINST
  const std::vector<std::string>& shortcut_folders_;
};

using Change = InstallJournal::Change;
using Kind = InstallJournal::Kind;
using Outcome = InstallJournal::Outcome;

// The journal of a removal: the installation's changes, so that undoing them removes it. Per
// listed file, its original (when one waits) and the file itself; then the originals of
// places the installation emptied. What may not be touched is left out, and so is what is
// already as it will stay: a place whose original is not in the kept folder any more.
std::vector<Change> PlanRemoval(const UninstallLogFile& log, const UninstallRecord& record,
                                const Scope& scope, const std::string& kept_dir,
                                RemovalResult& result) {
  platform::FileSystem& fs = platform::Files();
  std::unordered_map<std::string, const KeptFile*> originals;
  for (const KeptFile& kept : record.kept) {
    if (scope.MayRemoveFile(kept.path) && platform::IsPlainName(kept.kept_name)) {
      originals.emplace(Key(kept.path), &kept);
    }
  }
  std::unordered_map<std::string, FileSum> sums;
  for (const PlacedFile& placed : record.sums) sums.emplace(Key(placed.path), placed.sum);

  std::vector<Change> changes;
  std::unordered_set<std::string> planned;
  // An original gone from the kept folder is back in its place already (a log used before),
  // or lost: what is there stays, and only a loss is reported.
  const auto original_waits = [&](const KeptFile& kept, std::optional<FileSum> sum) {
    if (fs.Attributes(kept_dir + "\\" + kept.kept_name)) return true;
    const bool back =
        fs.Attributes(kept.path) && sum && FileHasSum(kept.path, *sum) == std::optional(false);
    if (!back) result.not_restored.push_back(kept.path);
    return false;
  };
  const auto plan_file = [&](const std::string& path) {
    const std::string key = Key(path);
    if (!scope.MayRemoveFile(path) || !planned.insert(key).second) return;
    const auto sum_it = sums.find(key);
    const std::optional<FileSum> sum =
        sum_it == sums.end() ? std::nullopt : std::optional(sum_it->second);
    if (const auto it = originals.find(key); it != originals.end()) {
      const KeptFile& kept = *it->second;
      if (!original_waits(kept, sum)) return;
      changes.push_back({Kind::KeptFile, kept.path, kept_dir + "\\" + kept.kept_name,
                         kept.attributes, InstallJournal::Keep::UntilRemoval});
    }
    changes.push_back({Kind::CreatedFile, path, {}, 0, InstallJournal::Keep::ForTheRun, sum});
  };
  for (const std::string& path : log.paths) plan_file(path);
  for (const std::string& path : record.unlogged_files) plan_file(path);
  // Files the installation deleted come back where nothing has taken their place.
  for (const KeptFile& kept : record.kept) {
    const std::string key = Key(kept.path);
    if (originals.count(key) == 0 || !planned.insert(key).second) continue;
    if (!fs.Attributes(kept_dir + "\\" + kept.kept_name)) {
      if (!fs.Attributes(kept.path)) result.not_restored.push_back(kept.path);
      continue;
    }
    changes.push_back({Kind::KeptFile, kept.path, kept_dir + "\\" + kept.kept_name, kept.attributes,
                       InstallJournal::Keep::UntilRemoval});
  }
  for (const std::string& dir : record.created_dirs) {
    if (scope.MayRemoveDir(dir)) changes.push_back({Kind::CreatedDir, dir});
  }
  return changes;
}

// The lines the removal may not touch, each once, in the order of the record's originals,
// the listed files and the created folders.
void ReportRefused(const UninstallLogFile& log, const UninstallRecord& record, const Scope& scope,
                   RemovalResult& result) {
  for (const KeptFile& kept : record.kept) {
    if (!scope.MayRemoveFile(kept.path) || !platform::IsPlainName(kept.kept_name)) {
      result.refused.push_back(kept.path);
    }
  }
  std::unordered_set<std::string> seen;
  for (const auto* paths : {&log.paths, &record.unlogged_files}) {
    for (const std::string& path : *paths) {
      if (!scope.MayRemoveFile(path) && seen.insert(Key(path)).second)
        result.refused.push_back(path);
    }
  }
  for (const std::string& dir : record.created_dirs) {
    if (!scope.MayRemoveDir(dir)) result.refused.push_back(dir);
  }
}

// The outcome of each file step and each original's step, by path.
struct StepOutcomes {
  std::unordered_map<std::string, Outcome> files;
  std::unordered_map<std::string, Outcome> originals;
};

StepOutcomes Report(const std::vector<Change>& changes, RemovalResult& result) {
  StepOutcomes outcomes;
  for (const Change& change : changes) {
    (change.kind == Kind::KeptFile ? outcomes.originals : outcomes.files)[Key(change.path)] =
        change.outcome;
  }
  for (const Change& change : changes) {
    if (change.kind == Kind::CreatedFile) {
      if (change.outcome == Outcome::Failed) result.not_deleted.push_back(change.path);
      if (change.outcome == Outcome::Changed) result.changed.push_back(change.path);
    } else if (change.kind == Kind::KeptFile && change.outcome != Outcome::Done) {
      // A file still in the original's place is reported as such.
      const auto file = outcomes.files.find(Key(change.path));
      if (file == outcomes.files.end() || file->second == Outcome::Done) {
        result.not_restored.push_back(change.path);
      }
    }
  }
  return outcomes;
}

// Deletes a file, read-only or not; true when it is gone.
bool DeleteOwnFile(const std::string& path) {
  platform::ClearReadOnly(path);
  platform::Files().Erase(path);
  return !platform::Files().Attributes(path);
}

// Rewrites the log and the record with what is left of them, or deletes them with the kept
// folder when nothing is; the paths that cannot be written or deleted go to `not_deleted`.
void KeepWhatIsLeft(const UninstallLogFile& log, const UninstallRecord& record,
                    const std::string& log_path, const Scope& scope, const StepOutcomes& outcomes,
                    RemovalResult& result) {
  const auto left = [&](const std::unordered_map<std::string, Outcome>& steps,
                        const std::string& path) {
    const auto it = steps.find(Key(path));
    return !scope.MayRemoveFile(path) || (it != steps.end() && it->second != Outcome::Done);
  };
  UninstallLogFile log_rest{log.header, {}};
  UninstallRecord record_rest;
  record_rest.created_dirs = record.created_dirs;
  record_rest.other_lines = record.other_lines;
  std::unordered_set<std::string> kept_lines;
  for (const std::string& path : log.paths) {
    if (left(outcomes.files, path) && kept_lines.insert(Key(path)).second)
      log_rest.paths.push_back(path);
  }
  for (const std::string& path : record.unlogged_files) {
    if (left(outcomes.files, path) && kept_lines.insert(Key(path)).second) {
      record_rest.unlogged_files.push_back(path);
    }
  }
  for (const KeptFile& kept : record.kept) {
    if (left(outcomes.originals, kept.path) || !platform::IsPlainName(kept.kept_name)) {
      record_rest.kept.push_back(kept);
    }
  }
  for (const PlacedFile& placed : record.sums) {
    if (kept_lines.count(Key(placed.path)) != 0) record_rest.sums.push_back(placed);
  }

  const std::string record_path = RecordPathOf(log_path);
  if (log_rest.paths.empty() && record_rest.kept.empty() && record_rest.unlogged_files.empty()) {
    // The record first: a log without its record would let a later run take the originals
    // back in their places for the add-on's files.
    for (const std::string& path : {record_path, log_path}) {
      if (!DeleteOwnFile(path)) result.not_deleted.push_back(path);
    }
    platform::Files().RemoveDir(KeptDirOf(log_path));
    return;
  }
  platform::ClearReadOnly(log_path);
  platform::ClearReadOnly(record_path);
  if (!WriteUninstallLog(log_path, log_rest)) result.not_deleted.push_back(log_path);
  if (!platform::ReplaceWholeFile(record_path, FormatUninstallRecord(record_rest))) {
    result.not_deleted.push_back(record_path);
  }
}

// Deepest first; RemoveDir only ever removes an empty directory.
void RemoveCreatedDirs(const std::vector<Change>& changes, const Scope& scope) {
  std::vector<std::string_view> deepest_first;
  for (const Change& change : changes) {
    if (change.kind == Kind::CreatedDir && scope.MayRemoveDir(change.path)) {
      deepest_first.push_back(change.path);
    }
  }
  std::stable_sort(deepest_first.begin(), deepest_first.end(),
                   [](std::string_view a, std::string_view b) { return a.size() > b.size(); });
  for (std::string_view dir : deepest_first) platform::Files().RemoveDir(std::string(dir));
}

// A journal beside the log is a killed run's: one installation or removal runs at a time. An
// installation's is put back first, as the installer would; a removal's goes to
// `killed_removal`, to be finished. False when nothing may be done: the journal cannot be read
// (nothing it may name is touched), or the installation did not all come back.
bool SettleAKilledRun(const std::string& journal_path,
                      std::optional<InstallJournal::File>& killed_removal, RemovalResult& result) {
  if (!platform::Files().Attributes(journal_path)) return true;
  std::optional<InstallJournal::File> journal = InstallJournal::Read(journal_path);
  if (!journal) {
    result.not_deleted.push_back(journal_path);
    return false;
  }
  if (journal->removal) {
    // It is finished as its journal says, not as the log does, since part of the log is done.
    killed_removal = std::move(journal);
    return true;
  }
  result.not_restored = InstallJournal::PutBackUnfinishedRun(journal_path);
  return result.not_restored.empty();
}

// The removal's changes, planned from the log and the record and written to its journal before
// the first is made; nullopt when the journal cannot be written: a removal killed half-way
// could not be finished, so nothing is done.
std::optional<std::vector<Change>> PlanAndNoteRemoval(
    const UninstallLogFile& log, const UninstallRecord& record, const Scope& scope,
    const std::string& log_path, const std::string& journal_path, RemovalResult& result) {
  std::vector<Change> changes = PlanRemoval(log, record, scope, KeptDirOf(log_path), result);
  if (!InstallJournal::WriteRemoval(journal_path, HeaderLine(log), changes)) {
    result.not_deleted.push_back(journal_path);
    return std::nullopt;
  }
  return changes;
}

// The journal goes once the log and record say what is left: it is the removal's last word
// until then. The folders that held it go after it.
void EndTheJournal(const std::string& journal_path, const std::vector<Change>& changes,
                   const Scope& scope, RemovalResult& result) {
  if (DeleteOwnFile(journal_path)) {
    RemoveCreatedDirs(changes, scope);
  } else {
    result.not_deleted.push_back(journal_path);
  }
}

}  // namespace

RemovalResult RemoveInstallation(const UninstallLogFile& log, const UninstallRecord& record,
                                 const std::string& log_path,
                                 const std::vector<std::string>& shortcut_folders) {
  const Scope scope(log_path, shortcut_folders);
  const std::string journal_path = NamedLikeTheLog(log_path, ".run");
  RemovalResult result;
  std::optional<InstallJournal::File> killed_removal;
  if (!SettleAKilledRun(journal_path, killed_removal, result)) return result;
  ReportRefused(log, record, scope, result);
  std::optional<std::vector<Change>> changes =
      killed_removal ? std::move(killed_removal->changes)
                     : PlanAndNoteRemoval(log, record, scope, log_path, journal_path, result);
  if (!changes) return result;
  InstallJournal::Replay(*changes, journal_path);
  const StepOutcomes outcomes = Report(*changes, result);
  const size_t failures = result.not_deleted.size();
  KeepWhatIsLeft(log, record, log_path, scope, outcomes, result);
  RemoveCreatedDirs(*changes, scope);
  if (result.not_deleted.size() == failures) EndTheJournal(journal_path, *changes, scope, result);
  platform::FileSystem& fs = platform::Files();
  result.nothing_left = !fs.Attributes(log_path) && !fs.Attributes(RecordPathOf(log_path)) &&
                        !fs.Attributes(journal_path);
  // Everything of the add-on went, yet one of its folders stays: it is named, so that the
  // report never says all went while something is still there.
  if (result.nothing_left) {
    for (const Change& change : *changes) {
      if (change.kind == Kind::CreatedDir && scope.MayRemoveDir(change.path) &&
          fs.DirExists(change.path)) {
        result.folders_left.push_back(change.path);
      }
    }
  }
  return result;
}

std::optional<UninstallLogFile> ReadLogOrJournal(const std::string& log_path) {
  if (auto log = ReadUninstallLog(log_path)) return log;
  const auto journal = InstallJournal::Read(NamedLikeTheLog(log_path, ".run"));
  if (!journal || !journal->removal) return std::nullopt;
  return ParseUninstallLog({journal->log_header});
}
