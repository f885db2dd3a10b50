/*
 * Reads an existing uninstall log, merges the new lines into it and writes the result. Both steps
 * are recorded in the install journal: the old file is kept aside first, and only then is the path
 * registered as created and written.
 */
#include "engine/uninstall_log.h"

#include <algorithm>

#include "engine/install_journal.h"
#include "platform/exceptions.h"
#include "platform/file_system.h"
#include "platform/text.h"

namespace {

std::string ReadAll(const std::string& path) {
  auto in = platform::Files().Open(path, platform::FileMode::Read);
  std::string text;
  char buffer[8192];
  // Reads 8 KiB at a time until Read returns zero or less.
  for (int32_t n; (n = in->Read(buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  return text;
}

void WriteAll(const std::string& path, const std::string& text) {
  auto out = platform::Files().Open(path, platform::FileMode::Create);
  const auto size = static_cast<int32_t>(text.size());
  // A short write throws, so a partly written log is reported rather than passed over.
  if (out->Write(text.data(), size) != size) throw EStreamError("Stream write error");
}

}  // namespace

std::vector<std::string> MergeLogLines(std::vector<std::string> old_lines,
                                       const std::vector<std::string>& new_lines) {
  // With no new lines even the old header stays.
  if (new_lines.empty()) return old_lines;
  if (old_lines.empty()) {
    old_lines.push_back(new_lines.front());
  } else {
    old_lines.front() = new_lines.front();
  }
  for (size_t i = 1; i < new_lines.size(); ++i) {
    const std::string& line = new_lines[i];
    // Lines appended earlier in this loop are compared too, so a line that appears twice in
    // new_lines is added once. For example, old {H1, C:\a} and new {H2, C:\A, C:\b} give {H2,
    // C:\a, C:\b}.
    const bool known = std::any_of(old_lines.begin(), old_lines.end(), [&](const std::string& o) {
      return platform::CompareTextLocale(o, line) == 0;
    });
    if (!known) old_lines.push_back(line);
  }
  return old_lines;
}

void WriteUninstallLog(const std::string& path, const std::vector<std::string>& lines,
                       InstallJournal& journal) {
  std::vector<std::string> merged = lines;
  if (platform::Files().FileExists(path)) {
    merged = MergeLogLines(platform::SplitLines(ReadAll(path)), lines);
    // The old log must be kept aside before anything is written; if that fails, the failure is
    // raised as a file that cannot be created.
    if (!journal.KeepAside(path)) throw EFCreateError("Cannot create file \"" + path + "\"");
  }
  std::string text;
  for (const std::string& line : merged) text.append(line).append("\r\n");
  // The file is registered before the write, so the journal already knows of it if WriteAll
  // throws.
  journal.FileCreated(path);
  WriteAll(path, text);
}
