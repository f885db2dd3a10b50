/*
 * Reads and writes the uninstall log, converting between the system's ANSI code page and UTF-8:
 * the first line splits at each "|" into the four header texts, and each later non-empty line
 * becomes a path. Writing puts them back in the same shape.
 */
#include "uninstaller/uninstall_log_file.h"

#include "platform/file_system.h"
#include "platform/text.h"

std::optional<UninstallLogFile> ReadUninstallLog(const std::string& path) {
  const auto bytes = platform::ReadWholeFile(path);
  if (!bytes) return std::nullopt;
  const std::vector<std::string> lines = platform::SplitLines(platform::AnsiToUtf8(*bytes));
  if (lines.empty()) return std::nullopt;
  UninstallLogFile log;
  size_t field = 0;
  size_t start = 0;
  // Only the first four bar-ended fields count: "a|b|c|d|e" gives a, b, c, d, and fewer than four
  // bars reject the log.
  for (size_t bar;
       field < log.header.size() && (bar = lines[0].find('|', start)) != std::string::npos;
       start = bar + 1) {
    log.header[field++] = lines[0].substr(start, bar - start);
  }
  if (field < log.header.size()) return std::nullopt;
  for (size_t i = 1; i < lines.size(); ++i) {
    if (!lines[i].empty()) log.paths.push_back(lines[i]);
  }
  return log;
}

bool WriteUninstallLog(const std::string& path, const UninstallLogFile& log) {
  std::string text;
  for (const std::string& field : log.header) text += field + "|";
  text += "\r\n";
  for (const std::string& line : log.paths) text += line + "\r\n";
  return platform::WriteWholeFile(path, platform::Utf8ToAnsi(text));
}
