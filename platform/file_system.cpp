/*
 * Holds the file system in force and builds whole-file helpers and path text on top of it. Files
 * returns the installed test file system or else the native one, so every helper here follows
 * SetFileSystem's choice. ForceDirectories climbs to the first existing parent and creates the
 * missing folders on the way back down. ReadWholeFile, WriteWholeFile and ReplaceWholeFile turn a
 * caught EStreamError into nullopt or false. FullPathText resolves separators, "." and ".." purely
 * as text and backs the default CanonicalPath.
 */
#include "platform/file_system.h"

#include <algorithm>

#include "platform/exceptions.h"

namespace platform {
namespace {
FileSystem* installed = nullptr;
}

FileSystem& Files() {
  return installed != nullptr ? *installed : NativeFileSystem();
}

void SetFileSystem(FileSystem* fs) {
  installed = fs;
}

void ForceDirectories(const std::string& path) {
  std::string dir = path;
  while (!dir.empty() && dir.back() == '\\') dir.pop_back();
  // An existing folder ends the recursion, so only the missing levels are made.
  if (dir.empty() || Files().DirExists(dir)) return;
  const auto slash = dir.find_last_of('\\');
  // A bare drive ("C:") or a name without parent ends the climb.
  if (slash != std::string::npos && slash > 0 &&
      !(slash == 2 && dir[1] == ':' && dir.size() == 2)) {
    // Parents come first because MakeDir creates a single level; for "C:\a\b" this recurses to
    // "C:\a" and then to "C:", which returns below without being made.
    ForceDirectories(dir.substr(0, slash));
  }
  // A bare drive is never created, even when DirExists reported it missing.
  if (dir.size() == 2 && dir[1] == ':') return;
  Files().MakeDir(dir);
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
  try {
    auto file = Files().Open(path, FileMode::Read);
    std::string text;
    char buf[4096];
    // Reads in 4096-byte chunks until Read returns 0 or less.
    for (int32_t n; (n = file->Read(buf, sizeof buf)) > 0;) text.append(buf, buf + n);
    return text;
  } catch (const EStreamError&) {
    return std::nullopt;
  }
}

bool WriteWholeFile(const std::string& path, std::string_view text) {
  try {
    auto file = Files().Open(path, FileMode::Create);
    const auto size = static_cast<int32_t>(text.size());
    // A short write reports false, although the file has already been created or emptied.
    return file->Write(text.data(), size) == size;
  } catch (const EStreamError&) {
    return false;
  }
}

std::string FullPathText(std::string_view path, std::string_view current_dir) {
  std::string text(path);
  std::replace(text.begin(), text.end(), '/', '\\');
  std::string root;
  std::string rest;
  // A drive-absolute path such as "C:\x", or a bare "C:", splits into root "C:" and the rest.
  if (text.size() >= 2 && text[1] == ':' && (text.size() == 2 || text[2] == '\\')) {
    root = text.substr(0, 2);
    rest = text.substr(2);
  } else if (text.starts_with("\\\\")) {
    if (text.starts_with("\\\\?\\") || text.starts_with("\\\\.\\")) return text;
    // \\server\share is the root.
    const size_t share = text.find('\\', 2);
    // Example: for "\\srv\share\a" the share's backslash is at 5 and the next at 11, so the root
    // is "\\srv\share" and the rest is "\a"; without a third backslash the whole text is the root.
    const size_t end = share == std::string::npos ? std::string::npos : text.find('\\', share + 1);
    root = text.substr(0, end);
    rest = end == std::string::npos ? "" : text.substr(end);
  } else if (text.starts_with("\\")) {
    // A rooted path without a drive takes the drive of current_dir, for example "C:" from
    // "C:\Work".
    root = std::string(current_dir.substr(0, 2));
    rest = text;
  } else if (text.size() >= 2 && text[1] == ':') {
    return text;  // relative to a drive's own current directory
  } else {
    // A relative name is joined under current_dir and the longer text is resolved again.
    return FullPathText(std::string(current_dir) + "\\" + text, current_dir);
  }
  std::vector<std::string_view> names;
  // at may reach rest.size() so that a trailing empty name is visited; empty names and "." are
  // dropped, and ".." removes the last kept name but never climbs past the root.
  for (size_t at = 0; at <= rest.size();) {
    size_t end = rest.find('\\', at);
    if (end == std::string::npos) end = rest.size();
    const std::string_view name = std::string_view(rest).substr(at, end - at);
    if (name == "..") {
      if (!names.empty()) names.pop_back();
    } else if (!name.empty() && name != ".") {
      names.push_back(name);
    }
    at = end + 1;
  }
  // Example: "C:\a\.." keeps no names and gives "C:\".
  if (names.empty()) return root + "\\";
  for (std::string_view name : names) root.append("\\").append(name);
  return root;
}

std::unique_ptr<MachineLock> FileSystem::TakeMachineLock(const std::string& /*name*/) {
  return std::make_unique<MachineLock>();
}

std::string FileSystem::CanonicalPath(const std::string& path) {
  return FullPathText(path, CurrentDir());
}

bool ReplaceWholeFile(const std::string& path, std::string_view text) {
  // The text is written to the sibling "path.new" first and Replace then moves it over path in one
  // step; a failed write leaves the old file untouched.
  const std::string fresh = path + ".new";
  return WriteWholeFile(fresh, text) && Files().Replace(fresh, path);
}

}  // namespace platform
