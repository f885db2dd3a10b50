// Removes an installation by its uninstall log and the record beside it. Every listed file
// and shortcut goes; where the installation replaced or deleted a file of the machine, the
// original kept beside the log goes back in its place (content, attributes, date); then the
// folders the installation created go when empty, deepest first.
//
// Only what is still the add-on's is touched: a placed file whose size or CRC-32 differs from
// the record's (another program updated it, the user edited it) stays, and so does the
// original kept for its place. A file whose kept original is gone is the original already
// back, or one that cannot come back: it stays too. Files without a sum in the record (written
// by an earlier version) are deleted where an original waits for their place or none was
// kept, as before.
//
// The removal is a journal (UNINST\<log name>.run) replayed to its end: written whole before
// the first change, each step marked done as it completes, so that a removal killed at any
// moment is finished by the next run. The log and record are rewritten only at the end, with
// exactly the lines not done.
//
// Only paths inside the install directory (the parent of the log's UNINST folder) are
// touched, and outside it only shortcuts (".lnk" files) inside the shell's shortcut folders;
// any other line is refused. It never removes a directory tree wholesale, a folder the
// installation did not create, the install directory or a shortcut folder itself, nor the
// log's own record and kept originals by a line that names them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "records/uninstall_log.h"
#include "records/uninstall_record.h"

struct RemovalResult {
  std::vector<std::string> not_deleted;   // listed paths that are still there
  std::vector<std::string> changed;       // placed files changed since, left in place
  std::vector<std::string> not_restored;  // originals that could not go back to their place
  std::vector<std::string> refused;       // lines naming what may not be touched
  // Folders the installation made that stay when all else went: they hold files that are not
  // the add-on's (someone put them there).
  std::vector<std::string> folders_left;
  // The log, the record and the journal are gone: nothing is left for a later run.
  bool nothing_left = false;
  bool Complete() const {
    return nothing_left && not_deleted.empty() && changed.empty() && not_restored.empty() &&
           refused.empty() && folders_left.empty();
  }
};

// `log_path` is InstallDir\UNINST\<name>, canonical; `shortcut_folders` are the Start Menu,
// its Programs and the desktop, the user's and everyone's. A removal's journal left by a run
// that was killed is finished first, in place of the log's lines. When everything is done the
// log, the record and the journal go too; otherwise the log and record are rewritten to hold
// what is left, so that a later run can finish.
RemovalResult RemoveInstallation(const UninstallLogFile& log, const UninstallRecord& record,
                                 const std::string& log_path,
                                 const std::vector<std::string>& shortcut_folders);

// The log at `log_path`, or when a removal was killed after deleting it, the copy of its
// header in the removal's journal, with no lines left; nullopt when neither can be read.
std::optional<UninstallLogFile> ReadLogOrJournal(const std::string& log_path);
