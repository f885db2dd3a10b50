/*
 * Checks, name by name below the destination, whether extraction would pass through a reparse
 * point already on disk, and whether a link's target stays inside the destination. Both checks
 * start from Below and split its result into components.
 */
#include "archive/link_checks.h"

#include <optional>
#include <vector>

#include "platform/file_name.h"
#include "platform/file_system.h"

namespace {

// Empty names stay between doubled separators and after a leading one, but a trailing separator
// adds none: "a\\\\b" gives a, "", b and "a\\" gives a.
std::vector<std::string> Components(const std::string& path) {
  std::vector<std::string> parts;
  size_t from = 0;
  for (size_t at = path.find('\\'); at != std::string::npos; at = path.find('\\', from)) {
    parts.push_back(path.substr(from, at - from));
    from = at + 1;
  }
  if (from < path.size()) parts.push_back(path.substr(from));
  return parts;
}

// The part of `path` below `dest_dir`, or nullopt when it is not below. Names compare as
// the archive spells them: exactly.
std::optional<std::string> Below(const std::string& dest_dir, const std::string& path) {
  if (dest_dir.empty()) return path;
  const auto rest = platform::PathInside(path, dest_dir, platform::LetterCase::Exact);
  // A path equal to dest_dir leaves nothing below it, so it counts as outside.
  if (!rest || rest->empty()) return std::nullopt;
  return std::string(rest->substr(1));
}

bool IsLink(const std::string& path) {
  const auto attributes = platform::Files().Attributes(path);
  return attributes && (*attributes & platform::kAttrReparsePoint) != 0;
}

}  // namespace

bool PathRunsThroughLink(const std::string& dest_dir, const std::string& path) {
  const auto below = Below(dest_dir, path);
  if (!below) return false;
  std::string folder = dest_dir;
  std::vector<std::string> parts = Components(*below);
  if (!parts.empty()) parts.pop_back();  // the file itself
  for (const std::string& part : parts) {
    // An empty name from a doubled separator adds no folder to check.
    if (part.empty()) continue;
    folder += (folder.empty() ? "" : "\\") + part;
    const auto attributes = platform::Files().Attributes(folder);
    if (!attributes) return false;  // nothing deeper exists yet
    if ((*attributes & platform::kAttrReparsePoint) != 0) return true;
  }
  return false;
}

bool LinkStaysInside(const std::string& dest_dir, const std::string& path,
                     const std::string& target) {
  const auto below = Below(dest_dir, path);
  // A leading separator or any colon (a drive letter or a stream name) makes the target absolute.
  if (!below || target.empty() || target[0] == '\\' || target.find(':') != std::string::npos) {
    return false;
  }
  std::vector<std::string> reached = Components(*below);
  reached.pop_back();  // the link itself: its target counts from its folder
  const std::vector<std::string> steps = Components(target);
  for (size_t i = 0; i < steps.size(); ++i) {
    const std::string& step = steps[i];
    if (step.empty() || step == ".") continue;
    if (step == "..") {
      // With the link at "sub\\lnk", the target "..\\x" climbs back to the destination and lands
      // on x, while "..\\..\\x" climbs above it and fails here.
      if (reached.empty()) return false;
      reached.pop_back();
      continue;
    }
    reached.push_back(step);
    // The last step names the target itself, which is not looked up on disk; only the folders
    // passed through are.
    if (i + 1 == steps.size()) break;
    std::string place = dest_dir;
    for (const std::string& part : reached) place += "\\" + part;
    if (IsLink(place)) return false;
  }
  return true;
}
