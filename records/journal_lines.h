// The journal file's lines: a first line, then one line per change, written before the change
// is made; "forget" cancels the change line before it (a change that did not happen or was
// undone), "done|N" marks the Nth change line as undone when a replay has undone it.
//
//   RIrovERO install journal 1
//   dir|C:\QV4\UNINST
//   staging|C:\QV4\UNINST\rirovero1_0.tmp
//   kept|00000021|C:\QV4\UNINST\rirovero1_0.kept\1|C:\QV4\readme_en.txt
//   placed|0000000000001F40|CBF43926|C:\QV4\readme_en.txt
//   file|C:\QV4\UNINST\rirovero1_0.log
//   forget
//   done|5
//
// A removal's journal starts with its own first line, so that no installer of an earlier
// version takes it for its own, and the uninstall log's first line ("log|" and its texts),
// which outlives the log when a removal is killed just before its end. Paths are the
// program's own text: the journal is read back on the same machine. The change lines are
// InstallJournal::LineOf and ParseLine.
#pragma once

#include <optional>
#include <string>
#include <string_view>

inline constexpr std::string_view kInstallJournalFirstLine = "RIrovERO install journal 1";
inline constexpr std::string_view kRemovalJournalFirstLine = "RIrovERO removal journal 1";
inline constexpr std::string_view kForgetLine = "forget";
inline constexpr std::string_view kLogHeaderKind = "log|";

// "done|N", for the change line numbered `ordinal`.
std::string DoneLine(int ordinal);
// N of a "done|N" line; nullopt for any other line.
std::optional<int> ParseDoneLine(std::string_view line);
