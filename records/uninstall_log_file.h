// The uninstall log that the installer leaves in InstallDir\UNINST: a header line of four
// texts, each followed by "|", then one full path per line. Lines may end in CR LF, CR or LF;
// the file is ANSI text of the running system, held here in UTF-8.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

struct UninstallLogFile {
  // Caption, question, "all removed" message, "some left" message.
  std::array<std::string, 4> header;
  std::vector<std::string> paths;
};

// nullopt when the file cannot be read or has no header line.
std::optional<UninstallLogFile> ReadUninstallLog(const std::string& path);
// The log of `lines` (UTF-8); nullopt without a header line.
std::optional<UninstallLogFile> ParseUninstallLog(const std::vector<std::string>& lines);
// The header's texts, each followed by "|".
std::string HeaderLine(const UninstallLogFile& log);
// Header and paths, each line ended by CR LF, in place of the file there (a kill leaves the
// old one or the new one); false when the file cannot be written.
bool WriteUninstallLog(const std::string& path, const UninstallLogFile& log);
