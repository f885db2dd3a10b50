// What an install run changed on disk, so that a failed run leaves the machine as it found
// it: the files it created, the existing files it moved aside before replacing or deleting
// them, and the directories it created.
//
//   journal.Start(staging_dir + "\\~kept");
//   if (exists && !journal.KeepAside(target)) ...     // locked: ask the user
//   if (Rename(staged, target)) journal.FileCreated(target);
//   ...
//   journal.RollBack();                                 // the run failed
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class InstallJournal {
 public:
  // Forgets everything; kept files will wait in `keep_dir` (made on first use, one level).
  void Start(std::string keep_dir);

  // Moves an existing file into the keep directory (clearing its read-only attribute
  // first); false when it cannot be moved, for example because it is in use.
  bool KeepAside(const std::string& path);
  // Puts the file most recently kept aside back where it was.
  void PutBackLast();
  // A file this run made where none was.
  void FileCreated(const std::string& path);
  // Makes one directory level; noted when made.
  bool MakeDir(const std::string& dir);
  // Makes a directory with its missing parents, noting each one made.
  void ForceDirectories(const std::string& dir);

  // Undoes every change, newest first: created files are deleted, kept files go back with
  // their attributes, created directories are removed when empty. False when a kept file
  // could not go back (it then still waits in the keep directory).
  bool RollBack();

 private:
  enum class Kind { CreatedFile, KeptFile, CreatedDir };
  struct Change {
    Kind kind;
    std::string path;
    std::string kept_path;
    uint32_t attributes = 0;
  };
  bool Undo(const Change& change);

  std::string keep_dir_;
  std::vector<Change> changes_;
  int kept_count_ = 0;
};
