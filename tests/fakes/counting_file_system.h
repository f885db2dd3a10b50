// A file system that counts the work asked of the one beneath it: every call, every entry a
// listing returns and every read, write and seek of a file opened through it. Tests hold the
// count against the number of files, to show that a step grows with the work and no faster.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace fakes {

class CountingFileSystem : public platform::FileSystem {
 public:
  explicit CountingFileSystem(platform::FileSystem& disk) : disk_(disk) {}

  uint64_t Operations() const { return operations_; }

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
  std::string CanonicalPath(const std::string& path) override;
  std::optional<uint64_t> FreeBytes(const std::string& path) override;
  std::unique_ptr<platform::MachineLock> TakeMachineLock(const std::string& name) override;

 private:
  platform::FileSystem& disk_;
  uint64_t operations_ = 0;
};

}  // namespace fakes
