// The file system on Linux: "\" becomes "/" at the system-call boundary; names are UTF-8 on
// both sides. Windows attributes are mapped onto the write permission bits.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <algorithm>
#include <cerrno>

#include "platform/dos_time.h"
#include "platform/exceptions.h"
#include "platform/file_system.h"

namespace platform {

namespace {

// Rewrites backslashes as "/" for system calls; the rest of the text passes unchanged.
std::string NativePath(const std::string& path) {
  std::string p = path;
  std::replace(p.begin(), p.end(), '\\', '/');
  return p;
}

// Owns one open descriptor and closes it on destruction; copying is deleted so that it is closed
// once.
class PosixFile : public TFileStream {
 public:
  explicit PosixFile(int fd) : fd_(fd) {}
  ~PosixFile() override { ::close(fd_); }
  PosixFile(const PosixFile&) = delete;
  PosixFile& operator=(const PosixFile&) = delete;

  // Loops until count bytes are read, end of file or an error, retrying after EINTR; the bytes
  // read so far are returned, so a short count means end of file or failure.
  int32_t Read(void* data, int32_t count) override {
    int32_t done = 0;
    auto* out = static_cast<char*>(data);
    while (done < count) {
      const ssize_t n = ::read(fd_, out + done, static_cast<size_t>(count - done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<int32_t>(n);
    }
    return done;
  }

  // Retries interrupted and partial writes; a count below the one requested means a write failed
  // or wrote nothing.
  int32_t Write(const void* data, int32_t count) override {
    int32_t done = 0;
    const auto* in = static_cast<const char*>(data);
    while (done < count) {
      const ssize_t n = ::write(fd_, in + done, static_cast<size_t>(count - done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<int32_t>(n);
    }
    return done;
  }

  int64_t Seek(int64_t offset, int origin) override {
    // Origin 0 maps to SEEK_SET, 1 to SEEK_CUR and any other value to SEEK_END; the result of
    // lseek is returned unchanged.
    const int whence = origin == 0 ? SEEK_SET : origin == 1 ? SEEK_CUR : SEEK_END;
    return ::lseek(fd_, offset, whence);
  }

  uint32_t DosDateTime() override {
    struct stat st {};
    // Returns 0 when fstat fails.
    if (::fstat(fd_, &st) != 0) return 0;
    return UnixToDosTime(st.st_mtime);
  }

 private:
  int fd_;
};

class PosixFileSystem : public FileSystem {
 public:
  std::unique_ptr<TFileStream> Open(const std::string& path, FileMode mode) override {
    // A file is never created or emptied through a symbolic link.
    const bool writes = mode == FileMode::Create || mode == FileMode::Append;
    // Create empties the file and opens it for reading and writing, Append writes only at the end,
    // and both read modes open read-only; O_NOFOLLOW makes open fail when the last component is a
    // symbolic link.
    const int flags = mode == FileMode::Create   ? O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW
                      : mode == FileMode::Append ? O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW
                                                 : O_RDONLY;
    // O_CLOEXEC keeps the descriptor out of child processes; the 0666 given to new files is
    // narrowed by the process umask.
    const int fd = ::open(NativePath(path).c_str(), flags | O_CLOEXEC, 0666);
    if (fd < 0) {
      // Create and Append failures throw EFCreateError, and read failures throw EFOpenError.
      if (writes) throw EFCreateError("Cannot create file \"" + path + "\"");
      throw EFOpenError("Cannot open file \"" + path + "\"");
    }
    // A folder opens only for reading (writing fails with EISDIR): only then is it looked at.
    struct stat st {};
    // The descriptor is closed before throwing, so no handle outlives the failure.
    if (mode != FileMode::Create && ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
      ::close(fd);
      throw EFOpenError("Cannot open file \"" + path + "\"");
    }
    return std::make_unique<PosixFile>(fd);
  }

  bool FileExists(const std::string& path) override {
    struct stat st {};
    // stat follows links, so a link to a file counts as a file.
    return ::stat(NativePath(path).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
  }

  bool DirExists(const std::string& path) override {
    struct stat st {};
    return ::stat(NativePath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  }

  bool MakeDir(const std::string& path) override {
    return ::mkdir(NativePath(path).c_str(), 0777) == 0;
  }
  bool RemoveDir(const std::string& path) override {
    return ::rmdir(NativePath(path).c_str()) == 0;
  }
  bool Erase(const std::string& path) override {
    // Folders and read-only files are refused; since Attributes uses lstat, a link to a folder is
    // refused as well.
    const auto attrs = Attributes(path);
    if (!attrs || (*attrs & (kAttrDirectory | kAttrReadOnly)) != 0) return false;
    return ::unlink(NativePath(path).c_str()) == 0;
  }
  bool Rename(const std::string& from, const std::string& to) override {
    // Because Attributes uses lstat, any entry at to, even a dangling link, blocks the rename.
    if (Attributes(to)) return false;  // MoveFile never replaces
    return ::rename(NativePath(from).c_str(), NativePath(to).c_str()) == 0;
  }

  bool Replace(const std::string& from, const std::string& to) override {
    // rename replaces an existing entry at to in one step.
    return ::rename(NativePath(from).c_str(), NativePath(to).c_str()) == 0;
  }

  bool Copy(const std::string& from, const std::string& to, bool fail_if_exists) override {
    if (fail_if_exists && Attributes(to)) return false;
    try {
      auto in = Open(from, FileMode::Read);
      // Opening to with Create goes through O_NOFOLLOW, so a link at to makes the copy fail.
      auto out = Open(to, FileMode::Create);
      char buf[65536];
      for (int32_t n; (n = in->Read(buf, sizeof buf)) > 0;) {
        // A short write ends the copy with false and leaves a partial file at to.
        if (out->Write(buf, n) != n) return false;
      }
    } catch (const EStreamError&) {
      return false;
    }
    return true;
  }

  std::optional<uint32_t> Attributes(const std::string& path) override {
    struct stat st {};
    if (::lstat(NativePath(path).c_str(), &st) != 0) return std::nullopt;
    // A link reports reparse point plus directory or archive, depending on its target; a dangling
    // link counts as a file.
    if (S_ISLNK(st.st_mode)) {
      struct stat target {};
      const bool dir = ::stat(NativePath(path).c_str(), &target) == 0 && S_ISDIR(target.st_mode);
      return kAttrReparsePoint | (dir ? kAttrDirectory : kAttrArchive);
    }
    uint32_t attrs = S_ISDIR(st.st_mode) ? kAttrDirectory : kAttrArchive;
    // Read-only means the owner's write bit is clear; the group and other bits are ignored.
    if ((st.st_mode & S_IWUSR) == 0) attrs |= kAttrReadOnly;
    return attrs;
  }

  bool SetAttributes(const std::string& path, uint32_t attributes) override {
    struct stat st {};
    const std::string native = NativePath(path);
    if (::stat(native.c_str(), &st) != 0) return false;
    mode_t mode = st.st_mode & 07777;
    // Setting read-only clears every write bit, and clearing it restores only the owner's: mode
    // 0644 becomes 0444, then 0644 again.
    mode = (attributes & kAttrReadOnly) != 0 ? (mode & ~0222u) : (mode | S_IWUSR);
    return ::chmod(native.c_str(), mode) == 0;
  }

  bool SetDosDateTime(const std::string& path, uint32_t dos_date_time) override {
    // A date that DosToUnixTime cannot convert fails the call.
    const auto t = DosToUnixTime(dos_date_time);
    if (!t) return false;
    // Like opening for writing: a read-only file refuses.
    const auto attrs = Attributes(path);
    if (!attrs || (*attrs & kAttrReadOnly) != 0) return false;
    // Access and modification times are both set to the same value.
    utimbuf times{*t, *t};
    return ::utime(NativePath(path).c_str(), &times) == 0;
  }

  bool SetUnixMode(const std::string& path, uint32_t mode) override {
    const std::string native = NativePath(path);
    struct stat st {};
    // A link is refused here because chmod would follow it to its target.
    if (::lstat(native.c_str(), &st) != 0 || S_ISLNK(st.st_mode)) return false;
    // Only the bits 0777 are kept, so setuid, setgid and sticky are never set.
    return ::chmod(native.c_str(), static_cast<mode_t>(mode & 0777)) == 0;
  }

  bool SetUnixTime(const std::string& path, int64_t seconds) override {
    const timespec times[2] = {{static_cast<time_t>(seconds), 0},
                               {static_cast<time_t>(seconds), 0}};
    // AT_SYMLINK_NOFOLLOW sets the times of a link itself rather than of its target.
    return ::utimensat(AT_FDCWD, NativePath(path).c_str(), times, AT_SYMLINK_NOFOLLOW) == 0;
  }

  bool MakesLinks() const override { return true; }

  bool MakeLink(const std::string& target, const std::string& path) override {
    // The target is passed with "/" separators, so a relative "..\x" becomes "../x".
    return ::symlink(NativePath(target).c_str(), NativePath(path).c_str()) == 0;
  }

  std::optional<uint32_t> DosDateTime(const std::string& path) override {
    struct stat st {};
    // stat follows links here, unlike Attributes.
    if (::stat(NativePath(path).c_str(), &st) != 0) return std::nullopt;
    return UnixToDosTime(st.st_mtime);
  }

  std::optional<int64_t> FileSize(const std::string& path) override {
    struct stat st {};
    // Folders report no size; a link to a file reports its target's size.
    if (::stat(NativePath(path).c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return std::nullopt;
    return st.st_size;
  }

  std::vector<DirEntry> List(const std::string& dir) override {
    std::vector<DirEntry> entries;
    DIR* d = ::opendir(NativePath(dir).c_str());
    if (d == nullptr) return entries;
    // Entries keep the order readdir gives and are not sorted.
    while (const dirent* e = ::readdir(d)) {
      const std::string name = e->d_name;
      if (name == "." || name == "..") continue;
      std::string full = dir;
      full.append("\\").append(name);
      // Each entry is looked up again through its backslash-joined path; a failed lookup gives
      // attributes and size 0.
      entries.push_back({name, Attributes(full).value_or(0), FileSize(full).value_or(0)});
    }
    ::closedir(d);
    return entries;
  }

  // Every root reports a fixed drive and an empty label.
  unsigned DriveType(const std::string&) override { return kDriveFixed; }
  std::string VolumeLabel(const std::string&) override { return ""; }

  std::string CurrentDir() override {
    char buf[4096];
    // When getcwd fails, for example for a path longer than the buffer, the result is ".".
    return ::getcwd(buf, sizeof buf) != nullptr ? std::string(buf) : std::string(".");
  }
};

}  // namespace

FileSystem& NativeFileSystem() {
  // One instance for the whole process, built on first use.
  static PosixFileSystem fs;
  return fs;
}

}  // namespace platform
