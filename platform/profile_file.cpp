/*
 * Reads one value from a Windows-style profile file by GetPrivateProfileStringA's matching rules.
 * The whole file is read and converted from the ANSI code page to UTF-8, then scanned line by
 * line, with Trim and Unquote shaping names and values. The first key that matches inside the
 * first matching section returns its value; every other outcome returns the caller's fallback.
 */
#include "platform/profile_file.h"

#include <memory>

#include "platform/exceptions.h"
#include "platform/file_system.h"
#include "platform/text.h"

namespace platform {

namespace {

// This is 2047 characters: a buffer of 2048 characters less its terminating NUL.
constexpr size_t kValueLimit = 2047;

std::string_view Trim(std::string_view s) {
  // CR counts as a blank because lines are split only at LF, so a file with CR LF endings leaves a
  // CR at the end of each line.
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

std::string_view Unquote(std::string_view value) {
  // Only a matching pair of quotes is removed, either double or single; a value such as 'x" keeps
  // both of its marks.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

}  // namespace

std::string ProfileFilesOnFileSystem::ReadString(const std::string& path,
                                                 const std::string& section, const std::string& key,
                                                 const std::string& fallback) {
  const auto bytes = ReadWholeFile(path);
  if (!bytes) return fallback;
  // An options file is ANSI text, as GetPrivateProfileString reads a file without a mark.
  const std::string text = AnsiToUtf8(*bytes);
  bool in_section = false;
  bool section_seen = false;
  std::string_view rest(text);
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    const std::string_view line = Trim(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      // Only the first section of the name counts.
      if (in_section) break;
      // A heading without ']' takes the rest of the line as its name; "[Main]" has close = 5, so
      // substr(1, 4) gives "Main".
      const size_t close = line.find(']');
      const auto name =
          Trim(line.substr(1, close == std::string_view::npos ? line.npos : close - 1));
      in_section = !section_seen && CompareTextAscii(name, section) == 0;
      section_seen = section_seen || in_section;
      continue;
    }
    if (!in_section) continue;
    const size_t eq = line.find('=');
    if (CompareTextAscii(Trim(line.substr(0, eq)), key) != 0) continue;
    // A line without '=' is matched as a whole, so the bare key "Path" yields an empty value
    // rather than the fallback.
    if (eq == std::string_view::npos) return "";
    // The limit counts characters as the wide function does.
    return Utf16ToUtf8(Utf8ToUtf16(Unquote(Trim(line.substr(eq + 1)))).substr(0, kValueLimit));
  }
  return fallback;
}

}  // namespace platform
