/*
 * Reads, formats and merges the uninstall log and writes it in place. Bytes read are converted
 * from the ANSI code page and split into lines. Lines to write are merged with the log already
 * there, cleared of paths the code page cannot hold, and converted back. Those paths go to the
 * record through RecordUnloggedPaths, and MergeRecord merges the record itself. The journal form
 * of WriteUninstallLog goes through ReplaceFile, which has the journal keep the old file aside
 * before writing.
 */
#include "records/uninstall_log.h"

#include "platform/exceptions.h"
#include "platform/file_system.h"
#include "platform/text.h"
#include "platform/text_set.h"
#include "records/install_journal.h"

namespace {

std::string ReadAll(const std::string& path) {
  auto in = platform::Files().Open(path, platform::FileMode::Read);
  std::string text;
  char buffer[8192];
  // Reads until Read returns zero or less.
  for (int32_t n; (n = in->Read(buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  return text;
}

void WriteAll(const std::string& path, const std::string& text) {
  auto out = platform::Files().Open(path, platform::FileMode::Create);
  const auto size = static_cast<int32_t>(text.size());
  // A short write throws, so a partial log never counts as written.
  if (out->Write(text.data(), size) != size) throw EStreamError("Stream write error");
}

// The file's bytes as lines of the program's own text.
std::vector<std::string> LinesOf(std::string_view bytes) {
  return platform::SplitLines(platform::AnsiToUtf8(bytes));
}

}  // namespace

std::optional<UninstallLogFile> ReadUninstallLog(const std::string& path) {
  const auto bytes = platform::ReadWholeFile(path);
  if (!bytes) return std::nullopt;
  return ParseUninstallLog(LinesOf(*bytes));
}

std::string HeaderLine(const UninstallLogFile& log) {
  std::string line;
  for (const std::string& field : log.header) line += field + "|";
  return line;
}

std::optional<UninstallLogFile> ParseUninstallLog(const std::vector<std::string>& lines) {
  if (lines.empty()) return std::nullopt;
  UninstallLogFile log;
  size_t field = 0;
  size_t start = 0;
  // Takes the first four bar-ended fields of the first line and ignores any text after the fourth
  // bar. "A|B|C" yields only two fields and so gives nullopt.
  for (size_t bar;
       field < log.header.size() && (bar = lines[0].find('|', start)) != std::string::npos;
       start = bar + 1) {
    log.header[field++] = lines[0].substr(start, bar - start);
  }
  if (field < log.header.size()) return std::nullopt;
  for (size_t i = 1; i < lines.size(); ++i) {
    // Blank lines, such as a trailing one, are not kept as paths.
    if (!lines[i].empty()) log.paths.push_back(lines[i]);
  }
  return log;
}

std::string FormatUninstallLog(const std::vector<std::string>& lines) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    // The header is written whatever it holds; only paths are ever dropped.
    if (i > 0 && !platform::AnsiHolds(lines[i])) continue;  // the record names it
    text.append(platform::Utf8ToAnsi(lines[i])).append("\r\n");
  }
  return text;
}

bool WriteUninstallLog(const std::string& path, const UninstallLogFile& log) {
  std::vector<std::string> lines = {HeaderLine(log)};
  lines.insert(lines.end(), log.paths.begin(), log.paths.end());
  return platform::ReplaceWholeFile(path, FormatUninstallLog(lines));
}

std::vector<std::string> MergeLogLines(std::vector<std::string> old_lines,
                                       const std::vector<std::string>& new_lines) {
  if (new_lines.empty()) return old_lines;
  if (old_lines.empty()) {
    old_lines.push_back(new_lines.front());
  } else {
    old_lines.front() = new_lines.front();
  }
  // Seeded after the header swap, so the set holds the old paths and the new header. A new line
  // equal to either, or to an earlier new line, is skipped.
  platform::TextSet known(old_lines);
  for (size_t i = 1; i < new_lines.size(); ++i) {
    if (known.Add(new_lines[i])) old_lines.push_back(new_lines[i]);
  }
  return old_lines;
}

UninstallRecord MergeRecord(UninstallRecord old_record, const std::vector<std::string>& old_log,
                            const std::vector<KeptFile>& kept,
                            const std::vector<std::string>& created_dirs) {
  UninstallRecord record = std::move(old_record);
  platform::TextSet known(old_log);
  // Old kept paths join the old log's paths, so a new kept path that either already lists is not
  // an original and is dropped.
  for (const KeptFile& k : record.kept) known.Add(k.path);
  for (const KeptFile& k : kept) {
    if (known.Add(k.path)) record.kept.push_back(k);
  }
  platform::TextSet dirs(record.created_dirs);
  for (const std::string& dir : created_dirs) {
    if (dirs.Add(dir)) record.created_dirs.push_back(dir);
  }
  return record;
}

std::vector<std::string> ReadLogLines(const std::string& path) {
  if (!platform::Files().FileExists(path)) return {};
  return LinesOf(ReadAll(path));
}

void RecordUnloggedPaths(UninstallRecord& record, const std::vector<std::string>& log_lines) {
  platform::TextSet known(record.unlogged_files);
  // Starts past the header line.
  for (size_t i = 1; i < log_lines.size(); ++i) {
    const std::string& path = log_lines[i];
    if (!platform::AnsiHolds(path) && known.Add(path)) record.unlogged_files.push_back(path);
  }
}

void WriteUninstallLog(const std::string& path, const std::vector<std::string>& lines,
                       InstallJournal& journal) {
  ReplaceFile(path, FormatUninstallLog(MergeLogLines(ReadLogLines(path), lines)), journal);
}

void ReplaceFile(const std::string& path, const std::string& text, InstallJournal& journal) {
  // The old file is set aside first so the path can be created. If that fails, nothing has been
  // written yet.
  if (platform::Files().FileExists(path) &&
      !journal.KeepAside(path, InstallJournal::Keep::ForTheRun)) {
    throw EFCreateError("Cannot create file \"" + path + "\"");
  }
  // Recorded before the write, so a run cut short mid-write still has the new file in its journal.
  journal.FileCreated(path);
  WriteAll(path, text);
}
