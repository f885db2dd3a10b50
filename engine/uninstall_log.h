// The uninstall log that the separate uninstaller reads: a header line of four texts each
// followed by "|", then one full path per line, every line ended by CR LF, in the ANSI code
// page. A log left by an earlier installation into the same directory is merged.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class InstallJournal;

// The lines of a re-installation: the new header replaces the old one, and each further new
// line is appended unless an equal line (ignoring case) is already there.
std::vector<std::string> MergeLogLines(std::vector<std::string> old_lines,
                                       const std::vector<std::string>& new_lines);

// Writes `lines` (header first) to `path`, merged into the log already there. The old log
// is kept aside in `journal` so that a failed run gets it back. Throws EStreamError (or a
// descendant) when the old log cannot be read or the new one cannot be written.
void WriteUninstallLog(const std::string& path, const std::vector<std::string>& lines,
                       InstallJournal& journal);
