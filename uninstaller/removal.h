// Removes an installation by its uninstall log and the record beside it. Every listed file
// and shortcut goes; where the installation replaced or deleted a file of the machine, the
// original kept beside the log goes back in its place (content, attributes, date); then the
// folders the installation created go when empty, deepest first.
//
// Only paths inside the install directory (the parent of the log's UNINST folder) are
// touched, and outside it only shortcuts (".lnk" files) inside the shell's shortcut folders;
// any other line is refused. It never removes a directory tree wholesale, a folder the
// installation did not create, the install directory or a shortcut folder itself, nor the
// log's own record and kept originals by a line that names them.
#pragma once

#include <string>
#include <vector>

#include "engine/uninstall_record.h"
#include "uninstaller/uninstall_log_file.h"

struct RemovalResult {
  std::vector<std::string> not_deleted;   // listed paths that are still there
  std::vector<std::string> not_restored;  // originals that could not go back to their place
  std::vector<std::string> refused;       // lines naming what may not be touched
  bool Complete() const { return not_deleted.empty() && not_restored.empty() && refused.empty(); }
};

// `log_path` is InstallDir\UNINST\<name>; `shortcut_folders` are the Start Menu, its Programs
// and the desktop, the user's and everyone's. When everything is done the log and the record
// go too; otherwise they are rewritten to hold what is left, so that a later run can finish.
RemovalResult RemoveInstallation(const UninstallLogFile& log, const UninstallRecord& record,
                                 const std::string& log_path,
                                 const std::vector<std::string>& shortcut_folders);
