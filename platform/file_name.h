// Windows path names: the directory and name parts, the extension, and whether one path lies
// inside a folder.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Everything before the last "\" (or ":"), without that "\"; "" when there is none.
std::string ExtractFileDir(std::string_view path);
// Everything after the last "\" or ":".
std::string ExtractFileName(std::string_view path);
// `path` with the extension of its name (from its last ".") replaced by `ext` (".ini").
std::string ChangeFileExt(std::string_view path, std::string_view ext);

// How the letters of two paths compare: as the system folds their case (paths on disk), or
// exactly (names inside an archive, where "A" and "a" are two entries).
enum class LetterCase : uint8_t { AsTheSystemFolds, Exact };

// The one answer to "is `path` the folder `dir` or inside it": what follows `dir` in `path`,
// "" for `dir` itself, otherwise a part starting with the separator ("\sub\a.txt"); nullopt
// when `path` lies elsewhere. "\" and "/" both separate, and a trailing separator of `dir`
// is ignored ("C:\" holds "C:\x"). A sibling with the same prefix ("C:\QV4X" beside
// "C:\QV4") is not inside; an empty `dir` holds nothing.
std::optional<std::string_view> PathInside(std::string_view path, std::string_view dir,
                                           LetterCase letters = LetterCase::AsTheSystemFolds);
// `path` lies inside `dir` and is not `dir` itself.
bool IsBelow(std::string_view path, std::string_view dir);
// The same path, letters as the system folds them, "\" and "/" alike.
bool SamePath(std::string_view a, std::string_view b);

}  // namespace platform
