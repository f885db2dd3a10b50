// The file system as the installer and the zip reader see it: Windows paths in UTF-8,
// joined with "\". Realised for real on Win32 and Linux, and in memory for tests.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/stream.h"

namespace platform {

enum class FileMode {
  Read,           // read, compatibility sharing
  ReadDenyWrite,  // read, writers denied
  Create,         // create or empty, read and write
  Append,         // write at the end of the file, made when missing; nobody else may open it
};

// Attribute bits, as Windows defines them.
constexpr uint32_t kAttrReadOnly = 0x01;
constexpr uint32_t kAttrHidden = 0x02;
constexpr uint32_t kAttrSystem = 0x04;
constexpr uint32_t kAttrDirectory = 0x10;
constexpr uint32_t kAttrArchive = 0x20;
constexpr uint32_t kAttrReparsePoint = 0x400;

// Drive types, as GetDriveType reports them.
constexpr unsigned kDriveRemovable = 2;
constexpr unsigned kDriveFixed = 3;
constexpr unsigned kDriveRemote = 4;
constexpr unsigned kDriveRamDisk = 6;

struct DirEntry {
  std::string name;
  uint32_t attributes = 0;
  int64_t size = 0;
};

// Held by one program of the machine at a time, until it goes.
class MachineLock {
 public:
  virtual ~MachineLock() = default;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Throws EFOpenError (read modes) or EFCreateError (Create) when the file cannot be opened.
  virtual std::unique_ptr<TFileStream> Open(const std::string& path, FileMode mode) = 0;

  virtual bool FileExists(const std::string& path) = 0;
  virtual bool DirExists(const std::string& path) = 0;
  virtual bool MakeDir(const std::string& path) = 0;
  virtual bool RemoveDir(const std::string& path) = 0;
  virtual bool Erase(const std::string& path) = 0;
  virtual bool Rename(const std::string& from, const std::string& to) = 0;
  // Renames `from` to `to`, replacing a file there in one step (MoveFileEx with
  // MOVEFILE_REPLACE_EXISTING).
  virtual bool Replace(const std::string& from, const std::string& to) = 0;
  virtual bool Copy(const std::string& from, const std::string& to, bool fail_if_exists) = 0;
  // nullopt when the path does not exist.
  virtual std::optional<uint32_t> Attributes(const std::string& path) = 0;
  virtual bool SetAttributes(const std::string& path, uint32_t attributes) = 0;
  // Opens the file for writing with all sharing allowed and sets its last-write time.
  virtual bool SetDosDateTime(const std::string& path, uint32_t dos_date_time) = 0;
  virtual std::optional<uint32_t> DosDateTime(const std::string& path) = 0;
  virtual std::optional<int64_t> FileSize(const std::string& path) = 0;
  // The entries of a directory, without "." and "..".
  virtual std::vector<DirEntry> List(const std::string& dir) = 0;
  virtual unsigned DriveType(const std::string& root) = 0;
  virtual std::string VolumeLabel(const std::string& root) = 0;
  virtual std::string CurrentDir() = 0;
  // The full path, with "\" alone between names, no "." or "..", long names and the letter
  // case on disk of the part that exists (GetFullPathName, GetLongPathName, the directory's
  // own spelling); this default does the text alone, against CurrentDir.
  virtual std::string CanonicalPath(const std::string& path);
  // The bytes the caller may still write on the volume that holds `path`; nullopt when the
  // system cannot tell (this default).
  virtual std::optional<uint64_t> FreeBytes(const std::string& /*path*/) { return std::nullopt; }
  // The lock named `name` (a named mutex on Windows), or nullptr while another program of the
  // machine holds it. This default has no other program to ask and always gives it.
  virtual std::unique_ptr<MachineLock> TakeMachineLock(const std::string& name);

  // What only a Unix file system keeps; elsewhere these do nothing and say false. None of
  // them goes through a symbolic link at `path`.
  // The permission bits (0777) of a file or folder.
  virtual bool SetUnixMode(const std::string& /*path*/, uint32_t /*mode*/) { return false; }
  // The modification and access times, in seconds since 1970; read-only files take them too.
  virtual bool SetUnixTime(const std::string& /*path*/, int64_t /*seconds*/) { return false; }
  // Whether MakeLink can succeed here.
  virtual bool MakesLinks() const { return false; }
  // A symbolic link at `path` that names `target` ("\" separated, relative to the link).
  virtual bool MakeLink(const std::string& /*target*/, const std::string& /*path*/) {
    return false;
  }
};

// The file system in force: the real one unless a test installed another.
FileSystem& Files();
// Installs `fs` (not owned); nullptr returns to the real file system.
void SetFileSystem(FileSystem* fs);
// The real file system of this build (posix or Win32).
FileSystem& NativeFileSystem();

// `path` made full against `current_dir` ("C:\\Work"), "/" read as "\\", repeated separators
// as one, "." and ".." resolved (never above the root); a path of another form ("C:name",
// "\\\\?\\") stays as it is.
std::string FullPathText(std::string_view path, std::string_view current_dir);

// Creates a directory and its missing parents; reports no failure, as ForceDirectories.
void ForceDirectories(const std::string& path);

// The whole content of a file; nullopt when it cannot be opened.
std::optional<std::string> ReadWholeFile(const std::string& path);
// Creates or empties the file and writes `text`; false when it cannot be written in full.
bool WriteWholeFile(const std::string& path, std::string_view text);
// The same through a new file `path`.new renamed over the old one, so that a kill leaves the
// old file or the new one, never a part. A read-only file is not replaced.
bool ReplaceWholeFile(const std::string& path, std::string_view text);

}  // namespace platform
