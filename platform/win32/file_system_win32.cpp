// The file system on Win32 through the wide functions: any name, and paths past MAX_PATH
// where the system allows them.
#include <windows.h>

#include <cctype>

#include "platform/exceptions.h"
#include "platform/file_system.h"
#include "platform/win32/wide.h"

namespace platform {

namespace {

using win32::Narrow;
using win32::Wide;
using win32::WidePath;

// DOS date and time are local, so the UTC time is converted first. The result holds the date in
// the high 16 bits and the time in the low 16, or 0 when either conversion fails.
uint32_t PackDosDateTime(const FILETIME& utc) {
  FILETIME local;
  WORD date = 0;
  WORD time = 0;
  if (!FileTimeToLocalFileTime(&utc, &local) || !FileTimeToDosDateTime(&local, &date, &time)) {
    return 0;
  }
  return static_cast<uint32_t>(date) << 16 | time;
}

// Example: high 1 and low 5 give 4294967301. low is an unsigned DWORD, so its top bit stays in the
// low half.
int64_t Join(DWORD high, DWORD low) {
  return static_cast<int64_t>(high) << 32 | low;
}

// The Win32 calls want a drive root with its trailing backslash ("C:\").
std::string RootWithBackslash(const std::string& root) {
  // Example: "C:" becomes "C:\". A root already ending in a backslash is returned unchanged.
  return !root.empty() && root.back() == '\\' ? root : root + "\\";
}

// Owns the handle from Open and closes it when destroyed.
class Win32File : public TFileStream {
 public:
  explicit Win32File(HANDLE handle) : handle_(handle) {}
  ~Win32File() override { CloseHandle(handle_); }
  Win32File(const Win32File&) = delete;
  Win32File& operator=(const Win32File&) = delete;

  // ReadFile may return fewer bytes than asked, so this loops. A zero-byte read at end of file, or
  // a failure, stops it, and the total so far is returned, which may be less than count.
  int32_t Read(void* data, int32_t count) override {
    int32_t done = 0;
    auto* out = static_cast<char*>(data);
    while (done < count) {
      DWORD n = 0;
      if (!ReadFile(handle_, out + done, static_cast<DWORD>(count - done), &n, nullptr) || n == 0) {
        break;
      }
      done += static_cast<int32_t>(n);
    }
    return done;
  }

  // Same loop for writing: the total falls short of count only when WriteFile fails or writes
  // nothing.
  int32_t Write(const void* data, int32_t count) override {
    int32_t done = 0;
    const auto* in = static_cast<const char*>(data);
    while (done < count) {
      DWORD n = 0;
      if (!WriteFile(handle_, in + done, static_cast<DWORD>(count - done), &n, nullptr) || n == 0) {
        break;
      }
      done += static_cast<int32_t>(n);
    }
    return done;
  }

  int64_t Seek(int64_t offset, int origin) override {
    // Origin 0 counts from the start, 1 from the current position and any other value from the
    // end. Returns the new absolute position, or -1 on failure.
    const DWORD method = origin == 0 ? FILE_BEGIN : origin == 1 ? FILE_CURRENT : FILE_END;
    LARGE_INTEGER distance;
    distance.QuadPart = offset;
    LARGE_INTEGER position;
    if (!SetFilePointerEx(handle_, distance, &position, method)) return -1;
    return position.QuadPart;
  }

  // The open file's last-write time, packed by PackDosDateTime; 0 when it cannot be read.
  uint32_t DosDateTime() override {
    FILETIME written;
    if (!GetFileTime(handle_, nullptr, nullptr, &written)) return 0;
    return PackDosDateTime(written);
  }

 private:
  HANDLE handle_;
};

// Holds a named mutex owned since its creation. The destructor releases ownership before closing
// the handle so that another program can take it.
class Win32Mutex : public MachineLock {
 public:
  explicit Win32Mutex(HANDLE mutex) : mutex_(mutex) {}
  ~Win32Mutex() override {
    ReleaseMutex(mutex_);
    CloseHandle(mutex_);
  }
  Win32Mutex(const Win32Mutex&) = delete;
  Win32Mutex& operator=(const Win32Mutex&) = delete;

 private:
  HANDLE mutex_;
};

class Win32FileSystem : public FileSystem {
 public:
  // Read lets others read and write meanwhile, ReadDenyWrite lets them only read, and Create and
  // Append share nothing. Create truncates or makes the file; Append opens or makes it and starts
  // at its end. Create and Append failures throw EFCreateError, read failures EFOpenError.
  std::unique_ptr<TFileStream> Open(const std::string& path, FileMode mode) override {
    HANDLE handle = INVALID_HANDLE_VALUE;
    switch (mode) {
      case FileMode::Read:  // compatibility sharing: other readers and writers are not denied
        handle =
            CreateFileW(WidePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        break;
      case FileMode::ReadDenyWrite:
        handle = CreateFileW(WidePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        break;
      case FileMode::Create:
        handle = CreateFileW(WidePath(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                             CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
          throw EFCreateError("Cannot create file \"" + path + "\"");
        }
        break;
      case FileMode::Append:
        handle = CreateFileW(WidePath(path).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
          throw EFCreateError("Cannot create file \"" + path + "\"");
        }
        SetFilePointer(handle, 0, nullptr, FILE_END);
        break;
    }
    if (handle == INVALID_HANDLE_VALUE) throw EFOpenError("Cannot open file \"" + path + "\"");
    return std::make_unique<Win32File>(handle);
  }

  // A missing path and a directory both give false; DirExists is the mirror test.
  bool FileExists(const std::string& path) override {
    const DWORD attrs = GetFileAttributesW(WidePath(path).c_str());
    return attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_DIRECTORY) == 0;
  }

  bool DirExists(const std::string& path) override {
    const DWORD attrs = GetFileAttributesW(WidePath(path).c_str());
    return attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_DIRECTORY) != 0;
  }

  bool MakeDir(const std::string& path) override {
    return CreateDirectoryW(WidePath(path).c_str(), nullptr) != 0;
  }
  bool RemoveDir(const std::string& path) override {
    return RemoveDirectoryW(WidePath(path).c_str()) != 0;
  }
  bool Erase(const std::string& path) override { return DeleteFileW(WidePath(path).c_str()) != 0; }
  // MoveFileW fails when to exists; Replace passes MOVEFILE_REPLACE_EXISTING to overwrite it.
  bool Rename(const std::string& from, const std::string& to) override {
    return MoveFileW(WidePath(from).c_str(), WidePath(to).c_str()) != 0;
  }
  bool Replace(const std::string& from, const std::string& to) override {
    return MoveFileExW(WidePath(from).c_str(), WidePath(to).c_str(), MOVEFILE_REPLACE_EXISTING) !=
           0;
  }
  bool Copy(const std::string& from, const std::string& to, bool fail_if_exists) override {
    return CopyFileW(WidePath(from).c_str(), WidePath(to).c_str(), fail_if_exists) != 0;
  }

  // Returns the raw FILE_ATTRIBUTE_* bits, or nullopt when the path cannot be queried.
  std::optional<uint32_t> Attributes(const std::string& path) override {
    const DWORD attrs = GetFileAttributesW(WidePath(path).c_str());
    if (attrs == INVALID_FILE_ATTRIBUTES) return std::nullopt;
    return attrs;
  }

  bool SetAttributes(const std::string& path, uint32_t attributes) override {
    return SetFileAttributesW(WidePath(path).c_str(), attributes) != 0;
  }

  // dos_date_time has the PackDosDateTime layout: date in the high word, time in the low. It is
  // local, so it goes to UTC before SetFileTime. Opening with read, write and delete sharing lets
  // a file open elsewhere still get its new last-write time; creation and access times stay.
  bool SetDosDateTime(const std::string& path, uint32_t dos_date_time) override {
    FILETIME local;
    FILETIME utc;
    if (!DosDateTimeToFileTime(static_cast<WORD>(dos_date_time >> 16),
                               static_cast<WORD>(dos_date_time & 0xFFFF), &local) ||
        !LocalFileTimeToFileTime(&local, &utc)) {
      return false;
    }
    HANDLE handle = CreateFileW(WidePath(path).c_str(), GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    const bool done = SetFileTime(handle, nullptr, nullptr, &utc) != 0;
    CloseHandle(handle);
    return done;
  }

  std::optional<uint32_t> DosDateTime(const std::string& path) override {
    const auto data = AttributeData(path);
    if (!data) return std::nullopt;
    return PackDosDateTime(data->ftLastWriteTime);
  }

  // Returns nullopt for a directory as well as for a missing path.
  std::optional<int64_t> FileSize(const std::string& path) override {
    const auto data = AttributeData(path);
    if (!data || (data->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return std::nullopt;
    return Join(data->nFileSizeHigh, data->nFileSizeLow);
  }

  // Searches dir\* and skips the "." and ".." entries. A missing or unreadable dir gives an empty
  // list, and entries come in the order the system returns them.
  std::vector<DirEntry> List(const std::string& dir) override {
    std::vector<DirEntry> entries;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(WidePath(dir + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return entries;
    do {
      const std::string name = Narrow(found.cFileName);
      if (name == "." || name == "..") continue;
      entries.push_back(
          {name, found.dwFileAttributes, Join(found.nFileSizeHigh, found.nFileSizeLow)});
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return entries;
  }

  unsigned DriveType(const std::string& root) override {
    return GetDriveTypeW(Wide(RootWithBackslash(root)).c_str());
  }

  std::string VolumeLabel(const std::string& root) override {
    // An empty removable drive fails the call instead of asking the user for a disk.
    const UINT old_mode = SetErrorMode(SEM_FAILCRITICALERRORS);
    wchar_t label[14] = {};
    const BOOL done = GetVolumeInformationW(Wide(RootWithBackslash(root)).c_str(), label, 14,
                                            nullptr, nullptr, nullptr, nullptr, 0);
    // The previous error mode comes back right after the call, so the change does not outlast it.
    SetErrorMode(old_mode);
    return done ? Narrow(label) : std::string();
  }

  std::string CanonicalPath(const std::string& path) override {
    const std::wstring wide = Wide(path);
    // With a zero-size buffer the call returns the length needed, terminator included. The second
    // call returns the length without it, which the resize keeps.
    DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    // When the system cannot resolve the path, only the shared FileSystem::CanonicalPath is
    // applied.
    if (size == 0) return FileSystem::CanonicalPath(path);
    std::wstring full(size, L'\0');
    size = GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
    full.resize(size);
    // Long names where the 8.3 ones were given; a path that does not exist stays as it is.
    if (const DWORD long_size = GetLongPathNameW(full.c_str(), nullptr, 0); long_size != 0) {
      std::wstring long_path(long_size, L'\0');
      const DWORD length = GetLongPathNameW(full.c_str(), long_path.data(), long_size);
      // A result not below the buffer size means the buffer was short, so the full path is kept.
      if (length != 0 && length < long_size) full = long_path.substr(0, length);
    }
    // The letter case on disk, name by name while they exist.
    std::string text = FileSystem::CanonicalPath(Narrow(full));
    // Only drive-letter paths such as C:\... are matched against the disk; others return here.
    if (text.size() < 3 || text[1] != ':') return text;
    text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    // From index 3, just past "C:\", each component is replaced by the name FindFirstFileW reports
    // for the prefix ending at it. Example: with Program Files present but new absent, c:\program
    // files\new gives C:\Program Files\new. The search for new fails, the loop stops, and that
    // name and any later ones stay as given.
    for (size_t at = 3; at < text.size();) {
      size_t end = text.find('\\', at);
      if (end == std::string::npos) end = text.size();
      WIN32_FIND_DATAW found;
      const HANDLE search = FindFirstFileW(WidePath(text.substr(0, end)).c_str(), &found);
      if (search == INVALID_HANDLE_VALUE) break;
      FindClose(search);
      const std::string name = Narrow(found.cFileName);
      text.replace(at, end - at, name);
      // Advancing by the disk name's length plus one for the backslash puts at on the next
      // component even when the disk name's length differs from the given one.
      at += name.size() + 1;
    }
    return text;
  }

  // The first output of GetDiskFreeSpaceExW is the space free to the calling user, which quotas
  // can make smaller than the volume's free space.
  std::optional<uint64_t> FreeBytes(const std::string& path) override {
    ULARGE_INTEGER available;
    if (!GetDiskFreeSpaceExW(Wide(RootWithBackslash(path)).c_str(), &available, nullptr, nullptr)) {
      return std::nullopt;
    }
    return available.QuadPart;
  }

  std::unique_ptr<MachineLock> TakeMachineLock(const std::string& name) override {
    // Every session's programs see the Global namespace.
    const HANDLE mutex = CreateMutexW(nullptr, TRUE, Wide("Global\\" + name).c_str());
    // Denied: it exists, made by another user's program, which holds it.
    if (mutex == nullptr && GetLastError() == ERROR_ACCESS_DENIED) return nullptr;
    if (mutex == nullptr) return FileSystem::TakeMachineLock(name);  // cannot tell: no lock
    // Ownership was asked for at creation, but an existing mutex comes back unowned with
    // ERROR_ALREADY_EXISTS. That means another program holds the lock, so the handle is closed and
    // nullptr returned.
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
      CloseHandle(mutex);
      return nullptr;
    }
    return std::make_unique<Win32Mutex>(mutex);
  }

  std::string CurrentDir() override {
    // The first call returns the size needed, terminator included. A second result of 0, or one
    // not below that size because the directory changed to a longer one in between, falls back to
    // ".".
    const DWORD size = GetCurrentDirectoryW(0, nullptr);
    std::wstring dir(size, L'\0');
    const DWORD length = GetCurrentDirectoryW(size, dir.data());
    if (length == 0 || length >= size) return ".";
    dir.resize(length);
    return Narrow(dir);
  }

 private:
  // One GetFileAttributesExW call gives attributes, times and size together for DosDateTime and
  // FileSize.
  static std::optional<WIN32_FILE_ATTRIBUTE_DATA> AttributeData(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(WidePath(path).c_str(), GetFileExInfoStandard, &data))
      return std::nullopt;
    return data;
  }
};

}  // namespace

// One instance serves the whole program, created on first use.
FileSystem& NativeFileSystem() {
  static Win32FileSystem fs;
  return fs;
}

}  // namespace platform
