// The record beside the uninstall log: what the uninstaller needs beyond the log, whose
// format stays as it is because other removal tools of the base product read it.
//
//   RIrovERO uninstall record 1
//   kept|00000021|1|C:\Program Files\QV4\readme_en.txt
//   dir|C:\Program Files\QV4\RIrovERO
//   file|C:\Program Files\QV4\...
//
//   sum|0000000000001F40|CBF43926|C:\Program Files\QV4\readme_en.txt
//
// "kept": an existing file the installation replaced or deleted, with its attributes (hex) and
// its name in the kept folder (UNINST\<log name>.kept), where it waits, content and date
// untouched, until the add-on is removed and it goes back to its place. "dir": a folder the
// installation created. "file": a file the installation placed whose name the log's code page
// cannot hold. "sum": the size and CRC-32 (hex) of a file as the installation placed it, so
// that removal touches it only while it is still the add-on's. The file is UTF-8 with CR LF
// line ends, as the program's own text. Lines of kinds this version does not know are kept as
// they are, so that a later version can add kinds (records of earlier versions have no "sum").
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/file_lines.h"

struct UninstallRecord {
  std::vector<KeptFile> kept;
  std::vector<std::string> created_dirs;
  std::vector<std::string> unlogged_files;
  std::vector<PlacedFile> sums;
  std::vector<std::string> other_lines;  // as read, in the file's encoding
  bool operator==(const UninstallRecord&) const = default;

  bool Empty() const;
};

// The sums of a re-installation: a path placed again takes its new sum.
void MergeSums(UninstallRecord& record, const std::vector<PlacedFile>& placed);

// The record and the kept folder of the log at `log_path`: beside it, named like it with
// ".rec" and ".kept" in place of its extension.
std::string RecordPathOf(std::string_view log_path);
std::string KeptDirOf(std::string_view log_path);
// The path beside the log named like it with `extension` (".run") in place of its own.
std::string NamedLikeTheLog(std::string_view log_path, std::string_view extension);
// Whether `path` is the log itself or lies beside it under its name ("<log name>.*": the
// record, the kept folder and what it holds), letters compared without case.
bool IsBesideTheLog(std::string_view log_path, std::string_view path);

std::string FormatUninstallRecord(const UninstallRecord& record);
// nullopt when the text is not a record.
std::optional<UninstallRecord> ParseUninstallRecord(std::string_view text);

// An empty record when there is no file at `path` (a log written before records were);
// nullopt when there is one that cannot be read or is not a record.
std::optional<UninstallRecord> ReadUninstallRecord(const std::string& path);
// False when the file cannot be written.
bool WriteUninstallRecord(const std::string& path, const UninstallRecord& record);
