#include "uninstaller/removal.h"

#include <algorithm>
#include <string_view>

#include "platform/file_system.h"
#include "platform/path_safety.h"
#include "platform/text.h"

namespace {

std::string ParentOf(const std::string& path) {
  const auto cut = path.find_last_of('\\');
  return cut == std::string::npos ? "" : path.substr(0, cut);
}

std::string_view NameOf(std::string_view path) {
  return path.substr(path.find_last_of('\\') + 1);
}

bool SamePath(std::string_view a, std::string_view b) {
  return platform::CompareTextLocale(a, b) == 0;
}

// True when `path` lies strictly inside `dir`.
bool Inside(std::string_view path, std::string_view dir) {
  return !dir.empty() && path.size() > dir.size() + 1 && path[dir.size()] == '\\' &&
         SamePath(path.substr(0, dir.size()), dir);
}

// `path` is `dir` or lies inside it.
bool Holds(std::string_view dir, std::string_view path) {
  return SamePath(dir, path) || Inside(path, dir);
}

bool IsShortcut(std::string_view path) {
  return path.size() > 4 && platform::CompareTextAscii(path.substr(path.size() - 4), ".lnk") == 0;
}

// Deletes a file, read-only or not; true when it is gone.
bool DeleteListedFile(const std::string& path) {
  platform::FileSystem& fs = platform::Files();
  const auto attributes = fs.Attributes(path);
  if (!attributes) return true;
  if ((*attributes & platform::kAttrDirectory) != 0) return false;
  if ((*attributes & platform::kAttrReadOnly) != 0) {
    fs.SetAttributes(path, *attributes & ~platform::kAttrReadOnly);
  }
  if (fs.Erase(path)) return true;
  fs.SetAttributes(path, *attributes);
  return false;
}

// What a log and its record may touch.
class Scope {
 public:
  Scope(const std::string& log_path, const std::vector<std::string>& shortcut_folders)
      : log_path_(log_path), shortcut_folders_(shortcut_folders) {
    const std::string uninst = ParentOf(log_path);
    if (platform::IsPlainFullPath(log_path) &&
        platform::CompareTextAscii(NameOf(uninst), "UNINST") == 0) {
      install_dir_ = ParentOf(uninst);
    }
  }

  bool MayRemoveFile(const std::string& path) const {
    if (!platform::IsPlainFullPath(path) || IsBesideTheLog(log_path_, path)) return false;
    return Inside(path, install_dir_) ||
           (IsShortcut(path) && std::any_of(shortcut_folders_.begin(), shortcut_folders_.end(),
                                            [&](const std::string& f) { return Inside(path, f); }));
  }

  // Strictly inside the install directory or a shortcut folder, and holding neither.
  bool MayRemoveDir(const std::string& dir) const {
    if (!platform::IsPlainFullPath(dir) || Holds(dir, install_dir_)) return false;
    const auto holds = [&](const std::string& f) { return Holds(dir, f); };
    const auto inside = [&](const std::string& f) { return Inside(dir, f); };
    return std::none_of(shortcut_folders_.begin(), shortcut_folders_.end(), holds) &&
           (Inside(dir, install_dir_) ||
            std::any_of(shortcut_folders_.begin(), shortcut_folders_.end(), inside));
  }

 private:
  std::string log_path_;
  std::string install_dir_;  // empty when the log does not lie in a folder UNINST
  const std::vector<std::string>& shortcut_folders_;
};

// Puts a kept original back in its place, which must be free; false when it cannot go.
bool PutBack(const KeptFile& kept, const std::string& kept_dir) {
  platform::FileSystem& fs = platform::Files();
  if (!fs.Rename(kept_dir + "\\" + kept.kept_name, kept.path)) return false;
  fs.SetAttributes(kept.path, kept.attributes);
  return true;
}

}  // namespace

RemovalResult RemoveInstallation(const UninstallLogFile& log, const UninstallRecord& record,
                                 const std::string& log_path,
                                 const std::vector<std::string>& shortcut_folders) {
  platform::FileSystem& fs = platform::Files();
  const Scope scope(log_path, shortcut_folders);
  const std::string kept_dir = KeptDirOf(log_path);
  RemovalResult result;
  // What a later run still has to do.
  UninstallLogFile log_rest{log.header, {}};
  UninstallRecord record_rest;
  record_rest.created_dirs = record.created_dirs;
  record_rest.other_lines = record.other_lines;

  UninstallRecord originals;
  for (const KeptFile& kept : record.kept) {
    if (!scope.MayRemoveFile(kept.path) || !platform::IsPlainName(kept.kept_name)) {
      result.refused.push_back(kept.path);
    } else if (!fs.FileExists(kept_dir + "\\" + kept.kept_name)) {
      result.not_restored.push_back(kept.path);  // lost: nothing a later run could do
    } else {
      originals.kept.push_back(kept);
    }
  }
  std::vector<bool> put_back(originals.kept.size(), false);
  const auto restore = [&](const KeptFile& kept) {
    const size_t index = &kept - originals.kept.data();
    put_back[index] = PutBack(kept, kept_dir);
    if (!put_back[index]) result.not_restored.push_back(kept.path);
  };

  // The listed files go, and where one replaced an original, the original comes back. A
  // path listed twice is handled once, so that a restored original stays.
  std::vector<std::string> handled;
  const auto remove_listed = [&](const std::string& path, std::vector<std::string>& rest) {
    if (std::any_of(handled.begin(), handled.end(),
                    [&](const std::string& h) { return SamePath(h, path); })) {
      return;
    }
    handled.push_back(path);
    if (!scope.MayRemoveFile(path)) {
      result.refused.push_back(path);
    } else if (!DeleteListedFile(path)) {
      result.not_deleted.push_back(path);
      rest.push_back(path);
    } else if (const KeptFile* kept = originals.KeptFor(path)) {
      restore(*kept);
    }
  };
  for (const std::string& path : log.paths) remove_listed(path, log_rest.paths);
  for (const std::string& path : record.unlogged_files)
    remove_listed(path, record_rest.unlogged_files);
  // Files the installation deleted come back where nothing has taken their place.
  for (size_t i = 0; i < originals.kept.size(); ++i) {
    const KeptFile& kept = originals.kept[i];
    const bool listed = std::any_of(handled.begin(), handled.end(),
                                    [&](const std::string& p) { return SamePath(p, kept.path); });
    if (!listed && !put_back[i]) {
      if (fs.Attributes(kept.path)) {
        result.not_restored.push_back(kept.path);
      } else {
        restore(kept);
      }
    }
    if (!put_back[i]) record_rest.kept.push_back(kept);
  }

  const std::string record_path = RecordPathOf(log_path);
  if (log_rest.paths.empty()) {
    fs.Erase(log_path);
  } else {
    WriteUninstallLog(log_path, log_rest);
  }
  if (log_rest.paths.empty() && record_rest.kept.empty() && record_rest.unlogged_files.empty()) {
    fs.Erase(record_path);
    fs.RemoveDir(kept_dir);
  } else {
    WriteUninstallRecord(record_path, record_rest);
  }

  std::vector<std::string> deepest_first;
  for (const std::string& dir : record.created_dirs) {
    if (scope.MayRemoveDir(dir)) {
      deepest_first.push_back(dir);
    } else {
      result.refused.push_back(dir);
    }
  }
  std::stable_sort(deepest_first.begin(), deepest_first.end(),
                   [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  // RemoveDir only ever removes an empty directory.
  for (const std::string& dir : deepest_first) fs.RemoveDir(dir);
  return result;
}
