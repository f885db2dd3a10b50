// Removes what an uninstall log lists: every listed file and shortcut, then the directories
// that this left empty, deepest first. It never removes a directory tree wholesale, never
// touches a path that the log does not lead to, and never removes the folders in `keep`
// (the desktop, the Start Menu's program folder).
#pragma once

#include <string>
#include <vector>

#include "uninstaller/uninstall_log_file.h"

struct RemovalResult {
  std::vector<std::string> not_deleted;  // listed paths that are still there
  std::vector<std::string> refused;      // lines that are not safe full paths
  bool Complete() const { return not_deleted.empty() && refused.empty(); }
};

// `log_path` is InstallDir\UNINST\<name>. When everything is gone the log goes too, then
// UNINST; otherwise the log is rewritten to list what is left, so a later run can finish.
RemovalResult RemoveInstallation(const UninstallLogFile& log, const std::string& log_path,
                                 const std::vector<std::string>& keep);

// A full path (drive, colon, backslash) without a ".." component.
bool IsSafeFullPath(const std::string& path);
