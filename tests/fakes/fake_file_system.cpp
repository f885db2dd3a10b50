/*
 * Keeps an in-memory, Windows-like file system for tests. Every file and folder is a Node in one
 * map keyed by the upper-cased path with trailing backslashes removed, so lookups ignore case
 * while each node keeps the spelling it was given. Creating, removing or renaming in a folder
 * requires that folder to exist as a directory node and not be marked read-only; the locked,
 * unwritable and undeletable sets refuse single paths. Each change goes through Change, whose
 * countdown throws Killed at zero so a test can stop a run part-way. Free space is kept per drive
 * or globally, where a negative value means unlimited, and write streams share the node's content
 * buffer and draw on that space.
 */
#include "tests/fakes/fake_file_system.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "platform/exceptions.h"
#include "platform/text.h"

namespace fakes {

namespace {

using platform::kAttrArchive;
using platform::kAttrDirectory;
using platform::kAttrReadOnly;

// The stream shares the node's content through the shared_ptr, so writes land in the file at once,
// with no flush.
class FakeStream : public TFileStream {
 public:
  FakeStream(std::shared_ptr<std::string> data, FakeFileSystem* writes_to, int64_t& free_space,
             uint32_t dos_time)
      : data_(std::move(data)), fs_(writes_to), free_space_(free_space), dos_time_(dos_time) {}

  int32_t Read(void* out, int32_t count) override {
    // The read is clamped to what lies past the position: size 10, position 8 and count 5 read 2
    // bytes. A position past the end reads 0.
    const int64_t n = std::clamp<int64_t>(static_cast<int64_t>(data_->size()) - pos_, 0, count);
    std::copy_n(data_->data() + pos_, n, static_cast<char*>(out));
    pos_ += n;
    return static_cast<int32_t>(n);
  }

  int32_t Write(const void* in, int32_t count) override {
    // A stream opened for reading writes nothing and returns 0.
    if (fs_ == nullptr) return 0;
    // Change runs before any byte is written, so a spent budget throws Killed before the data
    // changes.
    fs_->Change();
    int64_t n = count;
    // If space is limited the write is shortened: with 3 bytes free, a 5-byte write stores 3,
    // leaves 0 free and returns 3.
    if (free_space_ >= 0) {
      n = std::min(n, free_space_);
      free_space_ -= n;
    }
    const auto end = static_cast<size_t>(pos_ + n);
    // Writing after a seek past the end grows the buffer, and the gap is filled with zero bytes.
    if (data_->size() < end) data_->resize(end);
    std::copy_n(static_cast<const char*>(in), n, data_->data() + pos_);
    pos_ += n;
    return static_cast<int32_t>(n);
  }

  int64_t Seek(int64_t offset, int origin) override {
    // Origin 0 is the start, 1 is the current position and any other value is the end. A result
    // below 0 is clamped to 0, but a position past the end is kept.
    const int64_t base = origin == 0 ? 0 : origin == 1 ? pos_ : static_cast<int64_t>(data_->size());
    pos_ = std::max<int64_t>(0, base + offset);
    return pos_;
  }

  uint32_t DosDateTime() override { return dos_time_; }

 private:
  std::shared_ptr<std::string> data_;
  FakeFileSystem* fs_;  // nullptr: read only
  // This refers to the drive's space counter, which the file system owns.
  int64_t& free_space_;
  uint32_t dos_time_;
  int64_t pos_ = 0;
};

}  // namespace

// Upper-casing plus trailing-backslash removal, kept to at least 2 characters: "c:\qv4\" becomes
// "C:\QV4", and "C:\" becomes "C:". Callers that cut `path` by key lengths rely on this only
// shortening the path by those backslashes.
std::string FakeFileSystem::Key(const std::string& path) {
  std::string key = platform::AsciiUpper(path);
  while (key.size() > 2 && key.back() == '\\') key.pop_back();
  return key;
}

// The parent of "C:\QV4\LIB" is "C:\QV4". A drive root such as "C:" has no backslash, so its
// parent is the empty string.
std::string FakeFileSystem::ParentKey(const std::string& key) {
  const auto slash = key.find_last_of('\\');
  return slash == std::string::npos ? std::string() : key.substr(0, slash);
}

FakeFileSystem::Node* FakeFileSystem::Find(const std::string& path) {
  const auto it = nodes_.find(Key(path));
  return it == nodes_.end() ? nullptr : &it->second;
}

const FakeFileSystem::Node* FakeFileSystem::Find(const std::string& path) const {
  const auto it = nodes_.find(Key(path));
  return it == nodes_.end() ? nullptr : &it->second;
}

// A drive root's parent "" is never a node, so a root itself can never be created, removed or
// renamed through the checked calls.
bool FakeFileSystem::CanChangeIn(const std::string& key) const {
  const std::string parent = ParentKey(key);
  const auto it = nodes_.find(parent);
  return it != nodes_.end() && it->second.dir && read_only_dirs_.count(parent) == 0;
}

void FakeFileSystem::AddDrive(char letter, unsigned type, std::string label, bool medium) {
  const char upper = platform::AsciiUpper(std::string(1, letter))[0];
  drives_[upper] = {type, std::move(label)};
  // A drive without a medium keeps its type and label but has no root node, so nothing can exist
  // on it.
  if (!medium) return;
  const std::string root = std::string(1, upper) + ":";
  nodes_[root] = {root, true, kAttrDirectory, now_, nullptr};
}

void FakeFileSystem::AddDir(const std::string& path) {
  const std::string key = Key(path);
  // A node that already exists is left as it is, even if it is a file.
  if (nodes_.count(key) != 0) return;
  const std::string parent = ParentKey(key);
  // Parents are added first, and each keeps the caller's spelling, cut to the parent key's length.
  if (!parent.empty()) AddDir(path.substr(0, parent.size()));
  nodes_[key] = {path.substr(0, key.size()), true, kAttrDirectory, now_, nullptr};
}

void FakeFileSystem::AddFile(const std::string& path, std::string content, uint32_t dos_time) {
  const std::string key = Key(path);
  AddDir(path.substr(0, ParentKey(key).size()));
  // Test setup bypasses Change and all refusals and overwrites any node at the path. A dos_time of
  // 0 means now_.
  nodes_[key] = {path, false, kAttrArchive, dos_time != 0 ? dos_time : now_,
                 std::make_shared<std::string>(std::move(content))};
}

std::string FakeFileSystem::Content(const std::string& path) const {
  const Node* node = Find(path);
  return node != nullptr && node->data ? *node->data : std::string();
}

std::string FakeFileSystem::Listing() const {
  std::string listing;
  // Iterates in key order, so the listing is stable. Folders are marked with a trailing backslash,
  // and files are followed by their content.
  for (const auto& [key, node] : nodes_) {
    listing += node.path + (node.dir ? "\\ " : " ") + std::to_string(node.attributes) + " " +
               std::to_string(node.dos_time) + (node.data ? " " + *node.data : "") + "\n";
  }
  return listing;
}

namespace {

class FakeLock : public platform::MachineLock {
 public:
  FakeLock(std::shared_ptr<std::set<std::string>> held, std::string name)
      : held_(std::move(held)), name_(std::move(name)) {}
  // Releasing the lock frees the name. The shared set keeps the name set valid even if the file
  // system is gone first.
  ~FakeLock() override { held_->erase(name_); }
  FakeLock(const FakeLock&) = delete;
  FakeLock& operator=(const FakeLock&) = delete;

 private:
  std::shared_ptr<std::set<std::string>> held_;
  std::string name_;
};

}  // namespace

std::string FakeFileSystem::CanonicalPath(const std::string& path) {
  // The stored spelling of the longest existing prefix replaces the text's own. For example, with
  // "C:\QV4\Lib" stored, "c:\qv4\lib\new.txt" is not found, is cut to "c:\qv4\lib", which is
  // found, and yields "C:\QV4\Lib\new.txt".
  std::string text = platform::FileSystem::CanonicalPath(path);
  // The stored spelling of the longest part that exists.
  size_t end = text.size();
  // Cuts stop at 2 characters, the drive prefix. Each search starts just before the current cut,
  // so every pass removes one more level.
  while (end > 2) {
    if (const Node* node = Find(text.substr(0, end)); node != nullptr) {
      return node->path.substr(0, end) + text.substr(end);
    }
    end = text.find_last_of('\\', end - 1);
    if (end == std::string::npos) break;
  }
  return text;
}

char FakeFileSystem::DriveLetter(char letter) {
  return static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
}

// A reference is returned so that writers and renames can draw on the counter. A drive with its
// own entry uses it; any other path uses the global counter.
int64_t& FakeFileSystem::SpaceOn(const std::string& path) {
  if (path.size() >= 2 && path[1] == ':') {
    const auto it = drive_space_.find(DriveLetter(path[0]));
    if (it != drive_space_.end()) return it->second;
  }
  return free_space_;
}

std::optional<uint64_t> FakeFileSystem::FreeBytes(const std::string& path) {
  const int64_t space = SpaceOn(path);
  if (space < 0) return std::nullopt;
  return static_cast<uint64_t>(space);
}

std::unique_ptr<platform::MachineLock> FakeFileSystem::TakeMachineLock(const std::string& name) {
  // A name that is already held is refused with nullptr until the first lock is destroyed.
  if (!machine_locks->insert(name).second) return nullptr;
  return std::make_unique<FakeLock>(machine_locks, name);
}

void FakeFileSystem::Change() {
  // A budget of 0 throws, a positive budget counts down and a negative one never runs out. The
  // second countdown calls when_changed_ once, on the change that brings it to 0.
  if (changes_left_ == 0) throw Killed();
  if (changes_left_ > 0) --changes_left_;
  if (changes_until_ > 0 && --changes_until_ == 0) when_changed_();
}

std::string FakeFileSystem::StoredPath(const std::string& path) const {
  const Node* node = Find(path);
  return node != nullptr ? node->path : std::string();
}

std::unique_ptr<TFileStream> FakeFileSystem::Open(const std::string& path,
                                                  platform::FileMode mode) {
  const std::string key = Key(path);
  Node* node = Find(path);
  // Only Create and Append write. Any other mode opens a read-only stream.
  const bool writes = mode == platform::FileMode::Create || mode == platform::FileMode::Append;
  if (!writes) {
    // A read open fails with EFOpenError for a missing path, a folder or a locked file.
    if (node == nullptr || node->dir || locked_.count(key) != 0) {
      throw EFOpenError("Cannot open file \"" + path + "\"");
    }
    return std::make_unique<FakeStream>(node->data, nullptr, SpaceOn(path), node->dos_time);
  }
  // A write open is refused for a locked or unwritable path, a folder that cannot be changed, a
  // directory or a read-only file.
  const bool refused = locked_.count(key) != 0 || unwritable_.count(key) != 0 ||
                       !CanChangeIn(key) ||
                       (node != nullptr && (node->dir || (node->attributes & kAttrReadOnly)));
  if (refused) throw EFCreateError("Cannot create file \"" + path + "\"");
  // Change runs only after the checks, so a refused open does not use the budget, and a killed
  // open throws before any node is made.
  Change();
  if (node == nullptr) {
    node = &nodes_[key];
    *node = {path, false, kAttrArchive, now_, std::make_shared<std::string>()};
  }
  // Create empties the shared buffer; Append keeps its content.
  if (mode == platform::FileMode::Create) node->data->clear();
  node->dos_time = now_;
  auto stream = std::make_unique<FakeStream>(node->data, this, SpaceOn(path), node->dos_time);
  // The stream starts at the end, so Append writes follow the existing bytes, while Create starts
  // at 0 because the buffer is empty.
  stream->Seek(0, 2);
  return stream;
}

bool FakeFileSystem::FileExists(const std::string& path) {
  const Node* node = Find(path);
  return node != nullptr && !node->dir;
}

bool FakeFileSystem::DirExists(const std::string& path) {
  const Node* node = Find(path);
  return node != nullptr && node->dir;
}

bool FakeFileSystem::MakeDir(const std::string& path) {
  // Change runs first, so even a refused MakeDir counts against the budget. Missing parents are
  // not created.
  Change();
  const std::string key = Key(path);
  if (nodes_.count(key) != 0 || !CanChangeIn(key)) return false;
  nodes_[key] = {path.substr(0, key.size()), true, kAttrDirectory, now_, nullptr};
  return true;
}

bool FakeFileSystem::RemoveDir(const std::string& path) {
  Change();
  const std::string key = Key(path);
  const Node* node = Find(path);
  // Only an empty folder can be removed.
  if (node == nullptr || !node->dir || !CanChangeIn(key) || !List(path).empty()) return false;
  nodes_.erase(key);
  return true;
}

bool FakeFileSystem::Erase(const std::string& path) {
  Change();
  const std::string key = Key(path);
  const Node* node = Find(path);
  // Read-only, locked and undeletable files are refused, and so is any file in a folder that
  // cannot be changed.
  if (node == nullptr || node->dir || (node->attributes & kAttrReadOnly) != 0 ||
      locked_.count(key) != 0 || undeletable_.count(key) != 0 || !CanChangeIn(key)) {
    return false;
  }
  nodes_.erase(key);
  return true;
}

bool FakeFileSystem::Rename(const std::string& from, const std::string& to) {
  Change();
  const std::string from_key = Key(from);
  const std::string to_key = Key(to);
  // The target name must not exist yet, including a file or folder with the same name in another
  // case.
  if (Find(from) == nullptr || Find(to) != nullptr || locked_.count(from_key) != 0 ||
      undeletable_.count(from_key) != 0 || !CanChangeIn(from_key) || !CanChangeIn(to_key)) {
    return false;
  }
  // A file moved to another drive is copied there, taking that drive's space; a copy the
  // drive cannot hold fails part-way and leaves what it wrote, as Wine's does.
  const Node& source = *Find(from);
  // Only a file crossing drives uses space. For example, 10 bytes with 4 free leaves a 4-byte file
  // at the target and 0 free, returns false and keeps the source.
  if (!source.dir && DriveLetter(from_key[0]) != DriveLetter(to_key[0])) {
    int64_t& space = SpaceOn(to);
    const auto size = static_cast<int64_t>(source.data->size());
    if (space >= 0 && space < size) {
      nodes_[to_key] = {
          to, false, source.attributes, source.dos_time,
          std::make_shared<std::string>(source.data->substr(0, static_cast<size_t>(space)))};
      space = 0;
      return false;
    }
    if (space >= 0) space -= size;
  }
  // The new name goes into its folder as that folder is spelt, as on Windows.
  std::string stored_to = to;
  const size_t slash = to.find_last_of('\\');
  // If the target folder is stored as "D:\Qv4", the target "d:\QV4\a.txt" is stored as
  // "D:\Qv4\a.txt".
  if (const Node* folder = slash == std::string::npos ? nullptr : Find(to.substr(0, slash))) {
    stored_to = folder->path + to.substr(slash);
  }
  // A directory takes its whole tree along.
  std::map<std::string, Node> moved;
  for (auto it = nodes_.begin(); it != nodes_.end();) {
    const std::string& key = it->first;
    // The backslash in the prefix test keeps "C:\AB" from counting as part of "C:\A".
    if (key == from_key || key.rfind(from_key + "\\", 0) == 0) {
      Node node = it->second;
      // Stored paths are cut at the key's length, so each descendant keeps its own spelling below
      // the moved folder.
      node.path = stored_to + node.path.substr(from_key.size());
      moved[to_key + key.substr(from_key.size())] = node;
      it = nodes_.erase(it);
    } else {
      ++it;
    }
  }
  nodes_.merge(moved);
  return true;
}

bool FakeFileSystem::Replace(const std::string& from, const std::string& to) {
  Change();
  // One step, as on Windows: a kill leaves the old file or the new one.
  const int64_t changes_left = std::exchange(changes_left_, -1);
  const Node* target = Find(to);
  const bool replaced =
      (target == nullptr || (!target->dir && Find(from) != nullptr && Erase(to))) &&
      Rename(from, to);
  changes_left_ = changes_left;
  return replaced;
}

bool FakeFileSystem::Copy(const std::string& from, const std::string& to, bool fail_if_exists) {
  const Node* source = Find(from);
  if (source == nullptr || source->dir || (fail_if_exists && Find(to) != nullptr)) return false;
  try {
    // Content and time are taken before Open, because Create empties the target's buffer, which is
    // the source's own when both name the same file.
    const std::string data = *source->data;
    const uint32_t dos_time = source->dos_time;
    auto out = Open(to, platform::FileMode::Create);
    // When the drive runs out of space the write is short, and the partial file stays while the
    // call returns false.
    if (out->Write(data.data(), static_cast<int32_t>(data.size())) !=
        static_cast<int32_t>(data.size())) {
      return false;
    }
    // The copy takes the source's time over the now_ that Open stamped.
    Find(to)->dos_time = dos_time;
  } catch (const EStreamError&) {
    return false;
  }
  return true;
}

std::optional<uint32_t> FakeFileSystem::Attributes(const std::string& path) {
  const Node* node = Find(path);
  if (node == nullptr) return std::nullopt;
  return node->attributes;
}

bool FakeFileSystem::SetAttributes(const std::string& path, uint32_t attributes) {
  Change();
  Node* node = Find(path);
  if (node == nullptr) return false;
  // The directory bit always follows the node's kind; a caller can neither set nor clear it.
  node->attributes = (attributes & ~kAttrDirectory) | (node->dir ? kAttrDirectory : 0);
  return true;
}

bool FakeFileSystem::SetDosDateTime(const std::string& path, uint32_t dos_date_time) {
  Change();
  Node* node = Find(path);
  // Read-only and locked files refuse a new time.
  if (node == nullptr || (node->attributes & kAttrReadOnly) != 0 || locked_.count(Key(path))) {
    return false;
  }
  node->dos_time = dos_date_time;
  return true;
}

std::optional<uint32_t> FakeFileSystem::DosDateTime(const std::string& path) {
  const Node* node = Find(path);
  if (node == nullptr) return std::nullopt;
  return node->dos_time;
}

std::optional<int64_t> FakeFileSystem::FileSize(const std::string& path) {
  const Node* node = Find(path);
  // A folder has no size.
  if (node == nullptr || node->dir) return std::nullopt;
  return static_cast<int64_t>(node->data->size());
}

std::vector<platform::DirEntry> FakeFileSystem::List(const std::string& dir) {
  const std::string key = Key(dir);
  std::vector<platform::DirEntry> entries;
  for (const auto& [child_key, node] : nodes_) {
    // Only direct children match, and names come from the stored paths, so a listing shows the
    // original spelling. Folders report size 0.
    if (child_key.size() > key.size() && ParentKey(child_key) == key) {
      const std::string name = node.path.substr(node.path.find_last_of('\\') + 1);
      entries.push_back(
          {name, node.attributes, node.data ? static_cast<int64_t>(node.data->size()) : 0});
    }
  }
  return entries;
}

unsigned FakeFileSystem::DriveType(const std::string& root) {
  const auto it = drives_.find(platform::AsciiUpper(root.substr(0, 1))[0]);
  return it == drives_.end() ? 1 : it->second.type;  // 1: DRIVE_NO_ROOT_DIR
}

std::string FakeFileSystem::VolumeLabel(const std::string& root) {
  const auto it = drives_.find(platform::AsciiUpper(root.substr(0, 1))[0]);
  // An unknown drive has an empty label.
  return it == drives_.end() ? std::string() : it->second.label;
}

}  // namespace fakes
