/*
 * Splits Windows path text into folder, name and extension, and decides whether one path lies
 * inside a folder. NameStart finds where the name begins, just after the last backslash or colon,
 * and the extract and extension functions cut the text around that point. PathInside trims the
 * folder's trailing separators, checks that a separator or the end follows the matching prefix,
 * and compares that prefix with SameSpelling. IsBelow and SamePath both judge by the remainder
 * that PathInside returns.
 */
#include "platform/file_name.h"

#include <algorithm>

#include "platform/text.h"

namespace platform {

namespace {

constexpr std::string_view kSeparators = "\\/";

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

std::string WithBackslashes(std::string_view path) {
  std::string text(path);
  std::replace(text.begin(), text.end(), '/', '\\');
  return text;
}

// Two spellings of a path of the same length, separators alike.
bool SameSpelling(std::string_view a, std::string_view b, LetterCase letters) {
  // Exact comparison still treats any "\" and any "/" as equal, so "a/b" matches "a\b" but "A\b"
  // does not match "a\b".
  if (letters == LetterCase::Exact) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return x == y || (IsSeparator(x) && IsSeparator(y)); });
  }
  // Without any "/" the text goes to the locale comparison as it is; otherwise both sides are
  // rewritten with backslashes first, so the fold sees the same separators.
  if (a.find('/') == std::string_view::npos && b.find('/') == std::string_view::npos) {
    return CompareTextLocale(a, b) == 0;
  }
  return CompareTextLocale(WithBackslashes(a), WithBackslashes(b)) == 0;
}

size_t NameStart(std::string_view path) {
  // A colon also ends the folder part, so "C:x.txt" has its name start at 2.
  const size_t sep = path.find_last_of("\\:");
  return sep == std::string_view::npos ? 0 : sep + 1;
}
}  // namespace

std::string ExtractFileDir(std::string_view path) {
  const size_t start = NameStart(path);
  if (start == 0) return "";
  // "C:\setup.exe" keeps "C:\" as Windows does; callers drop the backslash themselves.
  const bool root = start >= 2 && path[start - 1] == '\\' && path[start - 2] == ':';
  // Example: "C:\dir\a.txt" has start 7 and path[6] is a backslash that is not a root, giving
  // "C:\dir"; "C:\a.txt" has start 3 and keeps "C:\"; "C:a.txt" keeps "C:".
  return std::string(path.substr(0, path[start - 1] == '\\' && !root ? start - 1 : start));
}

std::string ExtractFileName(std::string_view path) {
  return std::string(path.substr(NameStart(path)));
}

std::string ChangeFileExt(std::string_view path, std::string_view ext) {
  const size_t start = NameStart(path);
  const size_t dot = path.find_last_of('.');
  // A dot counts only when it lies in the name: in "C:\v1.2\setup" the dot at 5 is before the name
  // start 8, so ext is appended to the whole path.
  const size_t end = dot != std::string_view::npos && dot >= start ? dot : path.size();
  return std::string(path.substr(0, end)) + std::string(ext);
}

std::optional<std::string_view> PathInside(std::string_view path, std::string_view dir,
                                           LetterCase letters) {
  while (!dir.empty() && IsSeparator(dir.back())) dir.remove_suffix(1);
  // Example: dir "C:\QV4\" trims to "C:\QV4", 6 characters; path "C:\QV4X" fails because index 6
  // holds 'X', while "C:\QV4\a" passes and returns "\a".
  if (dir.empty() || path.size() < dir.size() ||
      (path.size() > dir.size() && !IsSeparator(path[dir.size()])) ||
      !SameSpelling(path.substr(0, dir.size()), dir, letters)) {
    return std::nullopt;
  }
  return path.substr(dir.size());
}

bool IsBelow(std::string_view path, std::string_view dir) {
  const auto rest = PathInside(path, dir);
  // More than one character is needed because a remainder of one lone separator, as for "C:\QV4\"
  // against "C:\QV4", still names the folder itself.
  return rest && rest->size() > 1;
}

bool SamePath(std::string_view a, std::string_view b) {
  const auto rest = PathInside(a, b);
  // A remainder made only of separators still counts as the same path, so "C:\QV4\" matches
  // "C:\QV4" either way round, since b's trailing separators are trimmed first.
  return rest && rest->find_first_not_of(kSeparators) == std::string_view::npos;
}

}  // namespace platform
