/*
 * Formats, parses, reads and writes the record beside the uninstall log, and derives the names of
 * the record and kept folder from the log's path. The record's fixed first line is checked on
 * reading. Each later line starts with a kind: known kinds fill their vectors, and unknown ones
 * are kept whole in other_lines and written back last. MergeSums updates a record's sums across
 * installations, keyed by platform::TextLocaleKey of each path.
 */
#include "records/uninstall_record.h"

#include <unordered_map>

#include "platform/file_name.h"
#include "platform/file_system.h"
#include "platform/text.h"

namespace {

constexpr std::string_view kFirstLine = "RIrovERO uninstall record 1";
constexpr std::string_view kDir = "dir";
constexpr std::string_view kFile = "file";
constexpr std::string_view kSum = "sum";

// The log's path without its extension.
std::string_view Stem(std::string_view log_path) {
  // With no backslash, npos + 1 wraps to 0 and the whole path is the file name.
  const size_t name = log_path.find_last_of('\\') + 1;
  const size_t dot = log_path.find_last_of('.');
  // Only a dot inside the file name counts: "C:\U\a.log" gives "C:\U\a", while "C:\x.y\log" stays
  // as it is.
  return dot != std::string_view::npos && dot >= name ? log_path.substr(0, dot) : log_path;
}

}  // namespace

bool UninstallRecord::Empty() const {
  return kept.empty() && created_dirs.empty() && unlogged_files.empty() && sums.empty() &&
         other_lines.empty();
}

void MergeSums(UninstallRecord& record, const std::vector<PlacedFile>& placed) {
  std::unordered_map<std::string, size_t> index;
  for (size_t i = 0; i < record.sums.size(); ++i) {
    index.emplace(platform::TextLocaleKey(record.sums[i].path), i);
  }
  for (const PlacedFile& p : placed) {
    // A path seen before, whether in the record or earlier in `placed`, keeps its place and takes
    // the later sum.
    const auto [it, added] = index.emplace(platform::TextLocaleKey(p.path), record.sums.size());
    if (added) {
      record.sums.push_back(p);
    } else {
      record.sums[it->second].sum = p.sum;
    }
  }
}

std::string NamedLikeTheLog(std::string_view log_path, std::string_view extension) {
  return std::string(Stem(log_path)).append(extension);
}

std::string RecordPathOf(std::string_view log_path) {
  return NamedLikeTheLog(log_path, ".rec");
}

std::string KeptDirOf(std::string_view log_path) {
  return NamedLikeTheLog(log_path, ".kept");
}

bool IsBesideTheLog(std::string_view log_path, std::string_view path) {
  const size_t name = log_path.find_last_of('\\') + 1;
  const auto rest = platform::PathInside(path, log_path.substr(0, name));
  // A log path without a folder, or a path with nothing past the log's folder, is never beside the
  // log.
  if (name == 0 || !rest || rest->size() <= 1) return false;
  // The first name past the log's folder, taken after skipping the remainder's leading character.
  const std::string_view first = rest->substr(1, rest->find_first_of("\\/", 1) - 1);
  const std::string_view stem = Stem(log_path).substr(name);
  // Matches the stem alone or the stem followed by a dot. With log "C:\U\a.log", "C:\U\a.kept\1"
  // and "C:\U\a.rec" match, but "C:\U\ab.rec" does not.
  return platform::CompareTextLocale(first, stem) == 0 ||
         (first.size() > stem.size() && first[stem.size()] == '.' &&
          platform::CompareTextLocale(first.substr(0, stem.size()), stem) == 0);
}

std::string FormatUninstallRecord(const UninstallRecord& record) {
  std::string text(kFirstLine);
  text += "\r\n";
  const auto add = [&text](const std::string& line) { text.append(line).append("\r\n"); };
  for (const KeptFile& k : record.kept) add(FormatKeptLine(k));
  for (const std::string& dir : record.created_dirs) add(FormatPathLine(kDir, dir));
  for (const std::string& file : record.unlogged_files) add(FormatPathLine(kFile, file));
  for (const PlacedFile& p : record.sums) add(FormatSumLine(kSum, p));
  // Unknown lines go last, exactly as they were read.
  for (const std::string& line : record.other_lines) add(line);
  return text;
}

std::optional<UninstallRecord> ParseUninstallRecord(std::string_view text) {
  const std::vector<std::string> lines = platform::SplitLines(text);
  if (lines.empty() || lines.front() != kFirstLine) return std::nullopt;
  UninstallRecord record;
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.empty()) continue;
    const auto [kind, rest] = SplitKind(line);
    if (kind == kKeptKind) {
      auto kept = ParseKeptFields(rest);
      if (!kept) return std::nullopt;
      record.kept.push_back(std::move(*kept));
    } else if (kind == kSum) {
      auto placed = ParseSumFields(rest);
      if (!placed) return std::nullopt;
      record.sums.push_back(std::move(*placed));
    } else if (kind == kDir || kind == kFile) {
      // A known kind with a malformed or empty body rejects the whole record, unlike an unknown
      // kind.
      if (rest.empty()) return std::nullopt;
      (kind == kDir ? record.created_dirs : record.unlogged_files).emplace_back(rest);
    } else {
      record.other_lines.push_back(line);
    }
  }
  return record;
}

std::optional<UninstallRecord> ReadUninstallRecord(const std::string& path) {
  // No attributes is taken to mean no file, which gives an empty record rather than a failure.
  if (!platform::Files().Attributes(path)) return UninstallRecord();
  const auto text = platform::ReadWholeFile(path);
  if (!text) return std::nullopt;
  return ParseUninstallRecord(*text);
}

bool WriteUninstallRecord(const std::string& path, const UninstallRecord& record) {
  return platform::WriteWholeFile(path, FormatUninstallRecord(record));
}
