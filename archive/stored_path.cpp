/*
 * Decides whether a stored path may be extracted: two leading separators refuse it outright, and
 * otherwise what remains after any drive and leading separators goes to the platform's
 * relative-path check.
 */
#include "archive/stored_path.h"

#include <algorithm>

#include "platform/path_safety.h"

bool RefusedStoredPath(std::string_view path) {
  constexpr std::string_view kSeparators = "\\/";
  const auto separator_at = [&path, kSeparators](size_t i) {
    return path.size() > i && kSeparators.find(path[i]) != std::string_view::npos;
  };
  if (separator_at(0) && separator_at(1)) return true;
  std::string_view below = path.size() >= 2 && path[1] == ':' ? path.substr(2) : path;
  // For "C:\x\y" this leaves "x\y"; a path of only a drive and separators, such as "C:\", leaves
  // nothing and is not refused.
  below.remove_prefix(std::min(below.find_first_not_of(kSeparators), below.size()));
  return !below.empty() && !platform::IsSafeRelativePath(below, platform::kThisSystemDevices);
}
