// An in-memory file system for the fuzz targets: nothing reaches the disk, every path the
// reader creates is recorded for the checks, and a capacity makes writes fail as on a full
// disk. Paths are compared without regard to ASCII case, "/" and "\" alike.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/file_system.h"

class MemoryFileSystem : public platform::FileSystem {
 public:
  explicit MemoryFileSystem(size_t capacity) : capacity_(capacity) {}

  void AddFile(const std::string& path, std::string content);

  // Every file (each time it is created) and directory made, in order.
  struct Made {
    std::string path;  // as the reader named it
    bool directory;
    size_t peak_size;  // the largest the file ever grew
  };
  const std::vector<Made>& Created() const { return made_; }

  std::unique_ptr<TFileStream> Open(const std::string& path, platform::FileMode mode) override;
  bool FileExists(const std::string& path) override;
  bool DirExists(const std::string& path) override;
  bool MakeDir(const std::string& path) override;
  bool Erase(const std::string& path) override;
  bool Replace(const std::string& from, const std::string& to) override;
  std::optional<uint32_t> Attributes(const std::string& path) override;
  bool SetAttributes(const std::string& path, uint32_t attributes) override;
  bool SetDosDateTime(const std::string& path, uint32_t dos_date_time) override;
  std::optional<int64_t> FileSize(const std::string& path) override;
  // What the reader never asks of it.
  bool RemoveDir(const std::string&) override { return false; }
  bool Rename(const std::string&, const std::string&) override { return false; }
  bool Copy(const std::string&, const std::string&, bool) override { return false; }
  std::optional<uint32_t> DosDateTime(const std::string&) override { return std::nullopt; }
  std::vector<platform::DirEntry> List(const std::string&) override { return {}; }
  unsigned DriveType(const std::string&) override { return platform::kDriveFixed; }
  std::string VolumeLabel(const std::string&) override { return ""; }
  std::string CurrentDir() override { return "A:\\"; }

 private:
  class File;
  struct Content {
    std::string bytes;
    uint32_t attributes = platform::kAttrArchive;
  };
  static std::string Key(const std::string& path);

  size_t capacity_;
  size_t used_ = 0;
  std::map<std::string, std::shared_ptr<Content>> files_;
  std::set<std::string> dirs_;
  std::vector<Made> made_;
};
