/*
 * Maps each path the program names onto the path on the disk underneath and forwards the call
 * there. Redirect is the single rule: the Sysnative alias leads to the real system directory,
 * other paths inside the system directory lead to SysWOW64 except for a few shared subfolders, and
 * anything else passes unchanged. Drive, volume, current-directory and machine-lock calls carry no
 * file path to map and go through as given.
 */
#include "tests/fakes/wow64_file_system.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "platform/file_name.h"

namespace fakes {

namespace {

// Folders of the system directory that both sides share.
bool Shared(std::string_view part) {
  // Each entry is relative to the system directory and starts with a backslash, like the remainder
  // Redirect appends to a folder name.
  static constexpr std::string_view kShared[] = {"\\catroot", "\\catroot2", "\\drivers\\etc",
                                                 "\\LogFiles", "\\spool"};
  return std::any_of(std::begin(kShared), std::end(kShared), [&](std::string_view folder) {
    // A remainder such as \drivers\etc\hosts is shared because it lies within \drivers\etc, as
    // PathInside decides.
    return platform::PathInside(part, folder).has_value();
  });
}

}  // namespace

Wow64FileSystem::Wow64FileSystem(platform::FileSystem& disk, std::string system_dir,
                                 std::string wow64_dir, std::string native_alias)
    : disk_(disk),
      system_dir_(std::move(system_dir)),
      wow64_dir_(std::move(wow64_dir)),
      native_alias_(std::move(native_alias)) {}

std::string Wow64FileSystem::Redirect(const std::string& path) const {
  // The alias is tested first so a Sysnative path reaches the native folder:
  // C:\WINDOWS\Sysnative\x.dll becomes C:\WINDOWS\system32\x.dll, with no further step to
  // SysWOW64.
  if (const auto part = platform::PathInside(path, native_alias_)) {
    return system_dir_ + std::string(*part);
  }
  // C:\WINDOWS\system32\x.dll becomes C:\WINDOWS\SysWOW64\x.dll, while
  // C:\WINDOWS\system32\drivers\etc\hosts stays as it is because its remainder is shared.
  if (const auto part = platform::PathInside(path, system_dir_); part && !Shared(*part)) {
    return wow64_dir_ + std::string(*part);
  }
  return path;
}

std::unique_ptr<TFileStream> Wow64FileSystem::Open(const std::string& path,
                                                   platform::FileMode mode) {
  return disk_.Open(Redirect(path), mode);
}
bool Wow64FileSystem::FileExists(const std::string& path) {
  return disk_.FileExists(Redirect(path));
}
bool Wow64FileSystem::DirExists(const std::string& path) {
  return disk_.DirExists(Redirect(path));
}
bool Wow64FileSystem::MakeDir(const std::string& path) {
  return disk_.MakeDir(Redirect(path));
}
bool Wow64FileSystem::RemoveDir(const std::string& path) {
  return disk_.RemoveDir(Redirect(path));
}
bool Wow64FileSystem::Erase(const std::string& path) {
  return disk_.Erase(Redirect(path));
}
bool Wow64FileSystem::Rename(const std::string& from, const std::string& to) {
  // Both ends are redirected on their own, so a rename from system32 to Sysnative moves a file
  // from SysWOW64 into the native system directory.
  return disk_.Rename(Redirect(from), Redirect(to));
}
bool Wow64FileSystem::Replace(const std::string& from, const std::string& to) {
  return disk_.Replace(Redirect(from), Redirect(to));
}
bool Wow64FileSystem::Copy(const std::string& from, const std::string& to, bool fail_if_exists) {
  return disk_.Copy(Redirect(from), Redirect(to), fail_if_exists);
}
std::optional<uint32_t> Wow64FileSystem::Attributes(const std::string& path) {
  return disk_.Attributes(Redirect(path));
}
bool Wow64FileSystem::SetAttributes(const std::string& path, uint32_t attributes) {
  return disk_.SetAttributes(Redirect(path), attributes);
}
bool Wow64FileSystem::SetDosDateTime(const std::string& path, uint32_t dos_date_time) {
  return disk_.SetDosDateTime(Redirect(path), dos_date_time);
}
std::optional<uint32_t> Wow64FileSystem::DosDateTime(const std::string& path) {
  return disk_.DosDateTime(Redirect(path));
}
std::optional<int64_t> Wow64FileSystem::FileSize(const std::string& path) {
  return disk_.FileSize(Redirect(path));
}
std::vector<platform::DirEntry> Wow64FileSystem::List(const std::string& dir) {
  return disk_.List(Redirect(dir));
}
unsigned Wow64FileSystem::DriveType(const std::string& root) {
  // Drive roots are passed on unchanged, like the other calls that carry no file path.
  return disk_.DriveType(root);
}
std::string Wow64FileSystem::VolumeLabel(const std::string& root) {
  return disk_.VolumeLabel(root);
}
std::string Wow64FileSystem::CurrentDir() {
  return disk_.CurrentDir();
}

std::optional<uint64_t> Wow64FileSystem::FreeBytes(const std::string& path) {
  // The limit is asked for the redirected path, so it is the one set for the drive the file really
  // lands on.
  return disk_.FreeBytes(Redirect(path));
}
std::unique_ptr<platform::MachineLock> Wow64FileSystem::TakeMachineLock(const std::string& name) {
  return disk_.TakeMachineLock(name);
}

}  // namespace fakes
