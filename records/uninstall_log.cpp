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
  for (int32_t n; (n = in->Read(buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  return text;
}

void WriteAll(const std::string& path, const std::string& text) {
  auto out = platform::Files().Open(path, platform::FileMode::Create);
  const auto size = static_cast<int32_t>(text.size());
  if (out->Write(text.data(), size) != size) throw EStreamError("Stream write error");
}

}  // namespace

std::vector<std::string> MergeLogLines(std::vector<std::string> old_lines,
                                       const std::vector<std::string>& new_lines) {
  if (new_lines.empty()) return old_lines;
  if (old_lines.empty()) {
    old_lines.push_back(new_lines.front());
  } else {
    old_lines.front() = new_lines.front();
  }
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
  return platform::SplitLines(platform::AnsiToUtf8(ReadAll(path)));
}

void RecordUnloggedPaths(UninstallRecord& record, const std::vector<std::string>& log_lines) {
  platform::TextSet known(record.unlogged_files);
  for (size_t i = 1; i < log_lines.size(); ++i) {
    const std::string& path = log_lines[i];
    if (!platform::AnsiHolds(path) && known.Add(path)) record.unlogged_files.push_back(path);
  }
}

void WriteUninstallLog(const std::string& path, const std::vector<std::string>& lines,
                       InstallJournal& journal) {
  const std::vector<std::string> merged = MergeLogLines(ReadLogLines(path), lines);
  std::string text;
  for (size_t i = 0; i < merged.size(); ++i) {
    if (i > 0 && !platform::AnsiHolds(merged[i])) continue;  // the record names it
    text.append(platform::Utf8ToAnsi(merged[i])).append("\r\n");
  }
  ReplaceFile(path, text, journal);
}

void ReplaceFile(const std::string& path, const std::string& text, InstallJournal& journal) {
  if (platform::Files().FileExists(path) &&
      !journal.KeepAside(path, InstallJournal::Keep::ForTheRun)) {
    throw EFCreateError("Cannot create file \"" + path + "\"");
  }
  journal.FileCreated(path);
  WriteAll(path, text);
}
