// Windows path names: the directory and name parts, and the extension.
#pragma once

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
// What follows the directory `dir` in `path`: "" for `dir` itself, otherwise a part starting
// with "\"; ASCII letters compared without case. nullopt when `path` is not inside `dir`.
std::optional<std::string> PathInside(std::string_view path, std::string_view dir);

}  // namespace platform
