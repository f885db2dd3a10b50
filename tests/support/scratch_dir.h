// A fresh directory under the system's temporary directory, removed with its contents.
#pragma once

#include <filesystem>
#include <string>

class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The path as the zip reader takes it (UTF-8, no trailing separator).
  std::string str() const {
    const auto utf8 = path_.u8string();
    return {utf8.begin(), utf8.end()};
  }
  std::string Read(const std::string& relative) const;
  void Write(const std::string& relative, const std::string& content) const;

 private:
  std::filesystem::path path_;
};
