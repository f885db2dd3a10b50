/*
 * Implements the in-memory file system. Files live in a map from a normalised key to shared
 * content, and directories live in a set of keys. Open hands out File streams that share that
 * content, so when a later Create truncates a file, every stream already holding it sees the
 * truncation. Streams opened by Create carry the index of their made_ record and raise its
 * peak_size. used_ counts the bytes held by all files. Each growing write checks it against
 * capacity_, and it is given back when Create truncates a file, when Erase removes one and when
 * Replace overwrites a target.
 */
#include "tests/fuzz/memory_file_system.h"

#include <algorithm>
#include <cstring>

#include "platform/exceptions.h"
#include "platform/text.h"

// A stream over one file's shared content, with its own position. It holds a reference to the file
// system, so the file system must outlive every stream it hands out.
class MemoryFileSystem::File : public TFileStream {
 public:
  // `made`: the index of the creation this stream writes for, or -1 for a reader.
  File(MemoryFileSystem& fs, std::shared_ptr<Content> content, ptrdiff_t made)
      : fs_(fs), content_(std::move(content)), made_(made) {}

  int32_t Read(void* data, int32_t count) override {
    const std::string& bytes = content_->bytes;
    // A read at or past the end, or with a zero or negative count, returns 0 and moves nothing.
    if (count <= 0 || pos_ >= static_cast<int64_t>(bytes.size())) return 0;
    const auto n =
        static_cast<int32_t>(std::min<int64_t>(count, static_cast<int64_t>(bytes.size()) - pos_));
    std::memcpy(data, bytes.data() + pos_, static_cast<size_t>(n));
    pos_ += n;
    return n;
  }

  int32_t Write(const void* data, int32_t count) override {
    std::string& bytes = content_->bytes;
    const auto end = static_cast<size_t>(pos_) + static_cast<size_t>(std::max(count, 0));
    const size_t growth = end > bytes.size() ? end - bytes.size() : 0;
    // used_ can never pass capacity_ here, because any growth larger than the remaining room is
    // refused.
    const size_t room = fs_.capacity_ - fs_.used_;
    // A full disk takes nothing of a block that does not fit.
    if (growth > room) return 0;
    // Seeking past the end and then writing leaves the gap filled with zero bytes by resize.
    if (growth > 0) bytes.resize(end);
    fs_.used_ += growth;
    std::memcpy(bytes.data() + pos_, data, static_cast<size_t>(std::max(count, 0)));
    pos_ = static_cast<int64_t>(end);
    // Only streams from Create record a peak. Create empties the file first, so peak_size is the
    // largest this one creation made it.
    if (made_ >= 0) {
      size_t& peak = fs_.made_[static_cast<size_t>(made_)].peak_size;
      peak = std::max(peak, bytes.size());
    }
    return count;
  }

  int64_t Seek(int64_t offset, int origin) override {
    const int64_t base = origin == 0   ? 0
                         : origin == 1 ? pos_
                                       : static_cast<int64_t>(content_->bytes.size());
    // Origin 0 is the start, 1 the current position and any other value the end. Results below
    // zero clamp to 0: with 10 bytes, Seek(-4, 2) gives 6 and Seek(-20, 2) gives 0.
    pos_ = std::max<int64_t>(base + offset, 0);
    return pos_;
  }

  // Every stream reports the same fixed time stamp, whatever its file.
  uint32_t DosDateTime() override { return 0x52CF6000; }

 private:
  MemoryFileSystem& fs_;
  std::shared_ptr<Content> content_;
  ptrdiff_t made_;
  int64_t pos_ = 0;
};

// Upper-cases ASCII letters, turns "/" into "\" and drops trailing backslashes but never the last
// character, so "a:/out/x/" becomes "A:\OUT\X" and "A:\" becomes "A:".
std::string MemoryFileSystem::Key(const std::string& path) {
  std::string key = platform::AsciiUpper(path);
  std::replace(key.begin(), key.end(), '/', '\\');
  while (key.size() > 1 && key.back() == '\\') key.pop_back();
  return key;
}

void MemoryFileSystem::AddFile(const std::string& path, std::string content) {
  auto file = std::make_shared<Content>();
  file->bytes = std::move(content);
  files_[Key(path)] = std::move(file);
}

std::unique_ptr<TFileStream> MemoryFileSystem::Open(const std::string& path,
                                                    platform::FileMode mode) {
  const std::string key = Key(path);
  auto it = files_.find(key);
  if (mode != platform::FileMode::Create) {
    if (it == files_.end()) throw EFOpenError("Cannot open file \"" + path + "\"");
    return std::make_unique<File>(*this, it->second, -1);
  }
  // Create fails on a key that names a directory or a read-only file. Otherwise an existing file
  // is emptied, its bytes go back to used_, and it keeps its attributes.
  if (dirs_.count(key) != 0 ||
      (it != files_.end() && (it->second->attributes & platform::kAttrReadOnly) != 0)) {
    throw EFCreateError("Cannot create file \"" + path + "\"");
  }
  if (it == files_.end()) {
    it = files_.emplace(key, std::make_shared<Content>()).first;
  } else {
    used_ -= it->second->bytes.size();
    it->second->bytes.clear();
  }
  // Every Create is recorded, even for a path already created, so Created can list one path
  // several times.
  made_.push_back({path, false, 0});
  return std::make_unique<File>(*this, it->second, static_cast<ptrdiff_t>(made_.size() - 1));
}

bool MemoryFileSystem::FileExists(const std::string& path) {
  return files_.count(Key(path)) != 0;
}

bool MemoryFileSystem::DirExists(const std::string& path) {
  const std::string key = Key(path);
  // Keys of two or three characters with ":" second, such as "A:" from "A:\", count as existing
  // drive roots.
  return dirs_.count(key) != 0 || (key.size() <= 3 && key.size() >= 2 && key[1] == ':');
}

bool MemoryFileSystem::MakeDir(const std::string& path) {
  const std::string key = Key(path);
  // Fails on a name already taken by a file or a directory; only directories actually added are
  // recorded.
  if (files_.count(key) != 0 || !dirs_.insert(key).second) return false;
  made_.push_back({path, true, 0});
  return true;
}

// Moves the content object itself, so streams open on it keep writing under the new name. The
// replaced target's bytes leave used_, and nothing is added to made_.
bool MemoryFileSystem::Replace(const std::string& from, const std::string& to) {
  const auto it = files_.find(Key(from));
  if (it == files_.end()) return false;
  auto content = it->second;
  files_.erase(it);
  auto& target = files_[Key(to)];
  if (target) used_ -= target->bytes.size();
  target = std::move(content);
  return true;
}

bool MemoryFileSystem::Erase(const std::string& path) {
  const auto it = files_.find(Key(path));
  if (it == files_.end() || (it->second->attributes & platform::kAttrReadOnly) != 0) return false;
  used_ -= it->second->bytes.size();
  files_.erase(it);
  return true;
}

std::optional<uint32_t> MemoryFileSystem::Attributes(const std::string& path) {
  const std::string key = Key(path);
  if (dirs_.count(key) != 0) return platform::kAttrDirectory;
  const auto it = files_.find(key);
  if (it == files_.end()) return std::nullopt;
  return it->second->attributes;
}

bool MemoryFileSystem::SetAttributes(const std::string& path, uint32_t attributes) {
  const auto it = files_.find(Key(path));
  if (it == files_.end()) return false;
  // The directory bit is masked off, so Attributes reports a directory only for keys in dirs_.
  it->second->attributes = attributes & ~platform::kAttrDirectory;
  return true;
}

bool MemoryFileSystem::SetDosDateTime(const std::string& path, uint32_t) {
  const auto it = files_.find(Key(path));
  // The time is not stored; the result only tells whether the file exists and is not read-only.
  return it != files_.end() && (it->second->attributes & platform::kAttrReadOnly) == 0;
}

std::optional<int64_t> MemoryFileSystem::FileSize(const std::string& path) {
  const auto it = files_.find(Key(path));
  if (it == files_.end()) return std::nullopt;
  return static_cast<int64_t>(it->second->bytes.size());
}
