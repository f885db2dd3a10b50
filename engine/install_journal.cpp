#include "engine/install_journal.h"

#include "engine/tree_removal.h"
#include "platform/file_system.h"

void InstallJournal::Start(std::string keep_dir) {
  keep_dir_ = std::move(keep_dir);
  changes_.clear();
  kept_count_ = 0;
}

bool InstallJournal::KeepAside(const std::string& path) {
  platform::FileSystem& fs = platform::Files();
  const auto attributes = fs.Attributes(path);
  if (!attributes) return false;
  if (!fs.DirExists(keep_dir_) && !fs.MakeDir(keep_dir_)) return false;
  std::string kept_path;
  do {
    kept_path = keep_dir_ + "\\" + std::to_string(++kept_count_);
  } while (fs.Attributes(kept_path));
  ClearReadOnly(path);
  if (!fs.Rename(path, kept_path)) {
    fs.SetAttributes(path, *attributes);
    return false;
  }
  changes_.push_back({Kind::KeptFile, path, kept_path, *attributes});
  return true;
}

void InstallJournal::PutBackLast() {
  for (auto it = changes_.rbegin(); it != changes_.rend(); ++it) {
    if (it->kind == Kind::KeptFile) {
      Undo(*it);
      changes_.erase(std::next(it).base());
      return;
    }
  }
}

void InstallJournal::FileCreated(const std::string& path) {
  changes_.push_back({Kind::CreatedFile, path, {}, 0});
}

bool InstallJournal::MakeDir(const std::string& dir) {
  if (!platform::Files().MakeDir(dir)) return false;
  changes_.push_back({Kind::CreatedDir, dir, {}, 0});
  return true;
}

void InstallJournal::ForceDirectories(const std::string& dir) {
  std::string path = dir;
  while (!path.empty() && path.back() == '\\') path.pop_back();
  if (path.empty() || platform::Files().DirExists(path)) return;
  const auto slash = path.find_last_of('\\');
  if (slash != std::string::npos && slash > 0) ForceDirectories(path.substr(0, slash));
  // A bare drive is never made.
  if (path.size() == 2 && path[1] == ':') return;
  MakeDir(path);
}

bool InstallJournal::Undo(const Change& change) {
  platform::FileSystem& fs = platform::Files();
  switch (change.kind) {
    case Kind::CreatedFile:
      // An extracted file may carry a stored read-only attribute.
      ClearReadOnly(change.path);
      fs.Erase(change.path);
      return true;
    case Kind::KeptFile:
      if (!fs.Rename(change.kept_path, change.path)) return false;
      fs.SetAttributes(change.path, change.attributes);
      return true;
    case Kind::CreatedDir:
      fs.RemoveDir(change.path);
      return true;
  }
  return true;
}

bool InstallJournal::RollBack() {
  bool restored = true;
  for (auto it = changes_.rbegin(); it != changes_.rend(); ++it) restored = Undo(*it) && restored;
  changes_.clear();
  return restored;
}
