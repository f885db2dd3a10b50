/*
 * Reads and writes the uninstall log as a header of four bar-ended texts followed by a list of
 * paths, converting between the file's ANSI code page and UTF-8.
 */
#include "records/uninstall_log_file.h"

#include "platform/file_system.h"
#include "platform/text.h"

std::optional<UninstallLogFile> ReadUninstallLog(const std::string& path) {
  const auto bytes = platform::ReadWholeFile(path);
  if (!bytes) return std::nullopt;
  return ParseUninstallLog(platform::SplitLines(platform::AnsiToUtf8(*bytes)));
}

std::string HeaderLine(const UninstallLogFile& log) {
  std::string line;
  for (const std::string& field : log.header) line += field + "|";
  return line;
}

std::optional<UninstallLogFile> ParseUninstallLog(const std::vector<std::string>& lines) {
  if (lines.empty()) return std::nullopt;
  UninstallLogFile log;
  size_t field = 0;
  size_t start = 0;
  for (size_t bar;
       field < log.header.size() && (bar = lines[0].find('|', start)) != std::string::npos;
       start = bar + 1) {
    log.header[field++] = lines[0].substr(start, bar - start);
  }
  // A first line with fewer than four bar-ended fields means there is no header.
  if (field < log.header.size()) return std::nullopt;
  for (size_t i = 1; i < lines.size(); ++i) {
    // Empty lines are dropped, so a written log read back has no blank paths.
    if (!lines[i].empty()) log.paths.push_back(lines[i]);
  }
  return log;
}

bool WriteUninstallLog(const std::string& path, const UninstallLogFile& log) {
  std::string text = HeaderLine(log) + "\r\n";
  for (const std::string& line : log.paths) text += line + "\r\n";
  // The whole text is converted at once, every path included.
  return platform::ReplaceWholeFile(path, platform::Utf8ToAnsi(text));
}
