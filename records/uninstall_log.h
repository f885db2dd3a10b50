// The uninstall log that the installer leaves in InstallDir\UNINST and the separate
// uninstaller reads: a header line of four texts, each followed by "|", then one full path
// per line, every line ended by CR LF (lines read may end in CR LF, CR or LF), in the ANSI code
// page of the running system; held here in UTF-8. A log left by an earlier installation into
// the same directory is merged, and so is the record beside it.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/uninstall_record.h"

class InstallJournal;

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
// The file's bytes for `lines` (the header first): each line in the ANSI code page, ended by
// CR LF, but the paths the code page cannot hold.
std::string FormatUninstallLog(const std::vector<std::string>& lines);
// Header and paths in place of the file there (a kill leaves the old one or the new one);
// false when the file cannot be written.
bool WriteUninstallLog(const std::string& path, const UninstallLogFile& log);

// The lines of the log at `path`; none when there is no file. Throws EStreamError (or a
// descendant) when it cannot be read.
std::vector<std::string> ReadLogLines(const std::string& path);

// The lines of a re-installation: the new header replaces the old one, and each further new
// line is appended unless an equal line (ignoring case) is already there.
std::vector<std::string> MergeLogLines(std::vector<std::string> old_lines,
                                       const std::vector<std::string>& new_lines);

// The record of a re-installation: the first original of a path wins, so a file that an
// earlier installation placed (its log lists it) or kept is no original; the created
// folders are added up.
UninstallRecord MergeRecord(UninstallRecord old_record, const std::vector<std::string>& old_log,
                            const std::vector<KeptFile>& kept,
                            const std::vector<std::string>& created_dirs);

// The log is ANSI text of the running system. A path its code page cannot hold would name
// another file when read back: the record beside the log names it instead, once.
void RecordUnloggedPaths(UninstallRecord& record, const std::vector<std::string>& log_lines);

// Writes `lines` (header first) to `path`, merged into the log already there, but for the
// paths its code page cannot hold. The old log is kept aside in `journal` so that a failed
// run gets it back. Throws EStreamError (or a
// descendant) when the old log cannot be read or the new one cannot be written.
void WriteUninstallLog(const std::string& path, const std::vector<std::string>& lines,
                       InstallJournal& journal);
// Writes `text` to `path` in place of the file there, which `journal` keeps for the run.
// Throws EStreamError (or a descendant) when it cannot.
void ReplaceFile(const std::string& path, const std::string& text, InstallJournal& journal);
