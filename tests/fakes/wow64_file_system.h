// The file system as a 32-bit program sees it on 64-bit Windows (WoW64): what it names in
// the system directory is in SysWOW64, but for the folders Windows shares between both
// sides (drivers\etc, spool, ...), and Sysnative names the native system directory. Every
// call is passed on to the disk underneath with the path it really means.
#pragma once

#include <string>

#include "platform/file_system.h"

namespace fakes {

class Wow64FileSystem : public platform::FileSystem {
 public:
  Wow64FileSystem(platform::FileSystem& disk, std::string system_dir, std::string wow64_dir,
                  std::string native_alias);

  // The path on the disk that `path`, as this program names it, means.
  std::string Redirect(const std::string& path) const;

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
  std::string CurrentDir() override;
  std::optional<uint64_t> FreeBytes(const std::string& path) override;
  std::unique_ptr<platform::MachineLock> TakeMachineLock(const std::string& name) override;

 private:
  platform::FileSystem& disk_;
  std::string system_dir_, wow64_dir_, native_alias_;
};

}  // namespace fakes
