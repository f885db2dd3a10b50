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
// Header and paths, each line ended by CR LF; false when the file cannot be written.
bool WriteUninstallLog(const std::string& path, const UninstallLogFile& log);
