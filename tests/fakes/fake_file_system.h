// An in-memory Windows file system: drives, directories and files with case-insensitive
// names that keep their stored case, attributes, DOS dates, and faults set per test (a
// read-only directory, a full disk, a file that cannot be written, a locked file).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/file_system.h"

namespace fakes {

class FakeFileSystem : public platform::FileSystem {
 public:
  // Setting up the machine.
  // A drive without a medium has no root directory.
  void AddDrive(char letter, unsigned type = platform::kDriveFixed, std::string label = "",
                bool medium = true);
  // Creates the file and its missing parent directories (the drive must exist).
  void AddFile(const std::string& path, std::string content = "", uint32_t dos_time = 0);
  void AddDir(const std::string& path);
  // The DOS date and time new files get.
  void SetNow(uint32_t dos_time) { now_ = dos_time; }

  // Faults.
  // Nothing can be created, deleted or renamed inside the directory.
  void SetReadOnlyDir(const std::string& path) { read_only_dirs_.insert(Key(path)); }
  // Writes beyond `bytes` more bytes come up short; creating files still works. With a
  // drive, on that drive alone (set before the files written there are opened).
  void SetFreeSpace(int64_t bytes) { free_space_ = bytes; }
  void SetFreeSpace(char drive, int64_t bytes) { drive_space_[DriveLetter(drive)] = bytes; }
  // The file cannot be opened for writing (nor created under that name).
  void SetUnwritable(const std::string& path) { unwritable_.insert(Key(path)); }
  // Another process holds the file open without sharing.
  void Lock(const std::string& path) { locked_.insert(Key(path)); }
  void Unlock(const std::string& path) { locked_.erase(Key(path)); }
  // The file can be read and written but neither deleted nor renamed, nor replaced (a
  // permission that denies deletion).
  void SetUndeletable(const std::string& path, bool undeletable = true) {
    if (undeletable) {
      undeletable_.insert(Key(path));
    } else {
      undeletable_.erase(Key(path));
    }
  }
  // The program is killed after `changes` more changes to the disk (a write to an open file,
  // a file opened for writing, a rename, a deletion, new attributes...): every later call
  // that would change something throws Killed. Negative: never.
  void KillAfter(int64_t changes) { changes_left_ = changes; }
  struct Killed {};
  // Another program acts while this one runs: `what` is done once, just before the
  // `changes`-th change to the disk from now (counted as KillAfter counts).
  void WhenChanged(int64_t changes, std::function<void()> what) {
    changes_until_ = changes;
    when_changed_ = std::move(what);
  }

  // Inspection.
  std::string Content(const std::string& path) const;
  // Every directory and file, one per line in name order: its stored path (a directory's
  // with "\"), attributes, date and content, for comparing a whole machine with another.
  std::string Listing() const;
  // The stored spelling of an existing path.
  std::string StoredPath(const std::string& path) const;

  std::unique_ptr<TFileStream> Open(const std::string& path, platform::FileMode mode) override;
  bool FileExists(const std::string& path) override;
  bool DirExists(const std::string& path) override;
  bool MakeDir(const std::string& path) override;
  bool RemoveDir(const std::string& path) override;
  bool Erase(const std::string& path) override;
  bool Rename(const std::string& from, const std::string& to) override;
  bool Replace(const std::string& from, const std::string& to) override;
  bool Copy(const std::string& from, const std::string& to, bool fail_if_exists) override;
  std::optional<uint32_t> Attributes(const std::string& path) override;
  bool SetAttributes(const std::string& path, uint32_t attributes) override;
  bool SetDosDateTime(const std::string& path, uint32_t dos_date_time) override;
  std::optional<uint32_t> DosDateTime(const std::string& path) override;
  std::optional<int64_t> FileSize(const std::string& path) override;
  std::vector<platform::DirEntry> List(const std::string& dir) override;
  unsigned DriveType(const std::string& root) override;
  std::string VolumeLabel(const std::string& root) override;
  std::string CurrentDir() override { return "C:\\"; }
  // The text made full, with the stored spelling of the part that exists.
  std::string CanonicalPath(const std::string& path) override;
  // What SetFreeSpace allows on the path's drive; nullopt without a limit.
  std::optional<uint64_t> FreeBytes(const std::string& path) override;
  // Held in `machine_locks`, which a test may fill to play another program.
  std::unique_ptr<platform::MachineLock> TakeMachineLock(const std::string& name) override;
  std::shared_ptr<std::set<std::string>> machine_locks = std::make_shared<std::set<std::string>>();

  // Counts one change to the disk, or throws Killed when the program is killed.
  void Change();

 private:
  struct Node {
    std::string path;  // as stored
    bool dir = false;
    uint32_t attributes = 0;
    uint32_t dos_time = 0;
    std::shared_ptr<std::string> data;
  };
  struct Drive {
    unsigned type;
    std::string label;
  };

  static std::string Key(const std::string& path);
  static char DriveLetter(char letter);
  // Bytes that may still be written on the path's drive; negative for no limit.
  int64_t& SpaceOn(const std::string& path);
  static std::string ParentKey(const std::string& key);
  Node* Find(const std::string& path);
  const Node* Find(const std::string& path) const;
  // The parent exists as a directory and accepts changes.
  bool CanChangeIn(const std::string& key) const;

  std::map<std::string, Node> nodes_;
  std::map<char, Drive> drives_;
  std::set<std::string> read_only_dirs_, unwritable_, locked_, undeletable_;
  int64_t free_space_ = -1;
  std::map<char, int64_t> drive_space_;
  int64_t changes_left_ = -1;
  int64_t changes_until_ = -1;
  std::function<void()> when_changed_;
  uint32_t now_ = 0x5A210000;  // 1 January 2025
};

}  // namespace fakes
