// What an install run changed on disk, so that a failed run leaves the machine as it found
// it: the files it created, the existing files it moved aside before replacing or deleting
// them, the directories it created and its staging directory. Every change is written to a
// journal file before it is made, so that a run that is killed is put back by the next one.
// A removal is the same replay run to its end: its journal lists the installation's changes
// and undoing them removes the add-on (see WriteRemoval).
//
//   journal.MakeDir(uninst);                            // made before the file can be
//   if (!journal.Start(uninst + "\\x.run", uninst + "\\x.kept")) ...
//   if (exists && !journal.KeepAside(target, Keep::UntilRemoval)) ...   // locked: ask
//   if (!journal.MoveInto(staged, target, sum)) ...
//   ...
//   journal.Commit(names_kept_for_the_uninstaller);     // the run is done
//   std::vector<std::string> left = journal.RollBack(); // or: the run failed
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/stream.h"
#include "records/file_lines.h"

// The machine lock of every installation and removal: one at a time, so that a journal found
// is a killed run's, never a live one's.
constexpr char kInstallOrRemovalLock[] = "RIrovERO.InstallOrRemoval";

// Whether the file at `path` still has the size and CRC-32 it was placed with; nullopt when
// it cannot be read (in use).
std::optional<bool> FileHasSum(const std::string& path, const FileSum& sum);

class InstallJournal {
 public:
  // How long a file moved aside is kept: until the add-on is removed (an original of the
  // machine, which the uninstaller puts back), or only until the run is done.
  enum class Keep { UntilRemoval, ForTheRun };
  enum class Kind { CreatedFile, KeptFile, CreatedDir, StagingDir };
  // How undoing a change went: Changed means a created file is no longer what was placed
  // (another program or the user wrote it since), so it is not ours to delete.
  enum class Outcome { Pending, Done, Failed, Changed };
  struct Change {
    Change(Kind of, std::string at, std::string kept_at = {}, uint32_t attrs = 0,
           Keep kept_for = Keep::ForTheRun, std::optional<FileSum> file_sum = std::nullopt)
        : kind(of),
          path(std::move(at)),
          kept_path(std::move(kept_at)),
          attributes(attrs),
          keep(kept_for),
          sum(file_sum) {}
    Kind kind;
    std::string path;
    std::string kept_path;
    uint32_t attributes = 0;
    Keep keep = Keep::ForTheRun;
    // Of a created file whose content is known: it is deleted only while it still has it.
    std::optional<FileSum> sum;
    int ordinal = 0;  // its number among the journal file's change lines, from 1
    Outcome outcome = Outcome::Pending;
  };
  // A journal file read back: an installation's, or a removal's (see WriteRemoval).
  struct File {
    bool removal = false;
    std::string log_header;       // a removal's: the uninstall log's first line
    std::vector<Change> changes;  // those marked done come with the outcome Done
  };

  InstallJournal();
  ~InstallJournal();
  InstallJournal(const InstallJournal&) = delete;
  InstallJournal& operator=(const InstallJournal&) = delete;

  // Writes a new journal file at `journal_path` holding the changes made so far; kept files
  // will wait in `keep_dir` (made on first use). False when the file cannot be written.
  bool Start(const std::string& journal_path, const std::string& keep_dir);

  // Moves an existing file into the keep directory (clearing its read-only attribute
  // first); false when it cannot be moved, for example because it is in use.
  bool KeepAside(const std::string& path, Keep keep);
  // Moves a staged file whose size and CRC-32 are `sum` to `target`, where no file may be;
  // false when it cannot (nothing is then noted).
  bool MoveInto(const std::string& staged, const std::string& target, std::optional<FileSum> sum);
  // A file this run is about to make where none is.
  void FileCreated(const std::string& path);
  // Makes one directory level; noted when made.
  bool MakeDir(const std::string& dir);
  // Makes a directory with its missing parents, noting each one made.
  void ForceDirectories(const std::string& dir);
  // Makes the run's own staging directory, which only it uses and which goes as a whole.
  bool MakeStagingDir(const std::string& dir);
  // Undoes the most recent change (a created file goes, a kept file comes back) and forgets
  // it; a change that cannot be undone stays noted.
  void UndoLast();

  // The originals kept until removal, each path once (the first time it was kept, unless
  // this run had made the file), with their names in the keep directory.
  std::vector<KeptFile> KeptOriginals() const;
  // The files this run placed with a known sum, each path once with its last sum.
  std::vector<PlacedFile> PlacedSums() const;
  // The directories this run made, in the order made (not the staging directory).
  std::vector<std::string> CreatedDirs() const;

  // The run is done: the journal file goes, then the staging directory and every kept file
  // whose place the run took, but those named in `kept_names`.
  void Commit(const std::vector<std::string>& kept_names);
  // Undoes every change, newest first: created files are deleted, kept files go back with
  // their attributes, the staging directory goes, created directories go when empty. Returns
  // the paths that could not be put back; the journal file then keeps just those changes, so
  // that the next run tries again, and no kept file is ever deleted.
  std::vector<std::string> RollBack();

  // Puts back a run that ended without finishing or undoing, as its journal file at
  // `journal_path` tells, and removes the file. Returns what could not be put back (the
  // journal file itself when it cannot be read or is a removal's); empty when there was no
  // such run.
  static std::vector<std::string> PutBackUnfinishedRun(const std::string& journal_path);

  // The journal file at `path`; nullopt when it cannot be read.
  static std::optional<File> Read(const std::string& path);
  // Writes the journal of a removal: the log's first line, then `changes` in the order an
  // installation made them, so that undoing them removes it, and numbers them. The file
  // appears whole or not at all; false when it cannot.
  static bool WriteRemoval(const std::string& path, const std::string& log_header,
                           std::vector<Change>& changes);
  // Undoes the pending changes but directories, newest first, each only in the state it
  // expects; marks each one done in the journal file at `path` as soon as it is, so that a
  // replay killed at any step and run again redoes nothing. Sets each change's outcome.
  static void Replay(std::vector<Change>& changes, const std::string& path);

  // The journal file's line of a change (see journal_lines.h).
  static std::string LineOf(const Change& change);
  // Reads one line into `changes`: a change, "forget" or "done|N"; `ordinal` counts the change
  // lines so far. False for a line that is none of these.
  static bool ParseLine(const std::string& line, std::vector<Change>& changes, int& ordinal);

 private:
  static std::unique_ptr<TFileStream> OpenForMarks(const std::string& path);
  // Replays into the open journal file `marks` (none: nothing is marked).
  static void Replay(std::vector<Change>& changes, TFileStream* marks);
  // Undoes the changes newest first: files, then the journal file (gone when all went
  // back, else holding what did not), then directories. Returns what did not go back.
  static std::vector<std::string> Undo(std::vector<Change> changes, const std::string& journal_path,
                                       std::unique_ptr<TFileStream> file);
  static Outcome UndoFile(const Change& change);

  // Notes a change, in memory and in the journal file; throws EStreamError when the file
  // cannot take it, since a change that is not written could not be put back.
  void Note(Change change);
  void Forget();
  void Append(const std::string& line);

  std::string StoredSpelling(const std::string& path);

  std::string journal_path_;
  std::string keep_dir_;
  std::unique_ptr<TFileStream> file_;
  std::vector<Change> changes_;
  int next_ordinal_ = 1;
  int kept_count_ = 0;
  // The names of each directory that held a kept file, as stored, by their keys.
  std::unordered_map<std::string, std::unordered_map<std::string, std::string>> stored_names_;
};
