#include "records/uninstall_record.h"

#include <charconv>
#include <cstdio>
#include <unordered_map>

#include "platform/file_name.h"
#include "platform/file_system.h"
#include "platform/text.h"

namespace {

constexpr std::string_view kFirstLine = "RIrovERO uninstall record 1";
constexpr std::string_view kKept = "kept";
constexpr std::string_view kDir = "dir";
constexpr std::string_view kFile = "file";
constexpr std::string_view kSum = "sum";

// The log's path without its extension.
std::string_view Stem(std::string_view log_path) {
  const size_t name = log_path.find_last_of('\\') + 1;
  const size_t dot = log_path.find_last_of('.');
  return dot != std::string_view::npos && dot >= name ? log_path.substr(0, dot) : log_path;
}

// The text before the first bar, and what follows it; nullopt without a bar.
std::optional<std::pair<std::string_view, std::string_view>> Cut(std::string_view text) {
  const size_t bar = text.find('|');
  if (bar == std::string_view::npos) return std::nullopt;
  return std::pair{text.substr(0, bar), text.substr(bar + 1)};
}

std::optional<KeptFile> ParseKept(std::string_view fields) {
  const auto attributes = Cut(fields);
  if (!attributes) return std::nullopt;
  const auto name = Cut(attributes->second);
  if (!name || name->first.empty() || name->second.empty()) return std::nullopt;
  KeptFile kept{std::string(name->second), std::string(name->first), 0};
  const std::string_view hex = attributes->first;
  const auto [end, error] =
      std::from_chars(hex.data(), hex.data() + hex.size(), kept.attributes, 16);
  if (hex.empty() || error != std::errc() || end != hex.data() + hex.size()) return std::nullopt;
  return kept;
}

std::optional<PlacedFile> ParseSum(std::string_view fields) {
  const auto size = Cut(fields);
  if (!size) return std::nullopt;
  const auto crc = Cut(size->second);
  if (!crc || crc->second.empty()) return std::nullopt;
  PlacedFile placed{std::string(crc->second), {}};
  const auto hex = [](std::string_view text, auto& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
  };
  if (!hex(size->first, placed.sum.size) || placed.sum.size < 0 ||
      !hex(crc->first, placed.sum.crc)) {
    return std::nullopt;
  }
  return placed;
}

void AddLine(std::string& text, std::string_view kind, std::string_view path) {
  text.append(kind).append("|").append(path).append("\r\n");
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
  if (name == 0 || !rest || rest->size() <= 1) return false;
  const std::string_view first = rest->substr(1, rest->find_first_of("\\/", 1) - 1);
  const std::string_view stem = Stem(log_path).substr(name);
  return platform::CompareTextLocale(first, stem) == 0 ||
         (first.size() > stem.size() && first[stem.size()] == '.' &&
          platform::CompareTextLocale(first.substr(0, stem.size()), stem) == 0);
}

std::string FormatUninstallRecord(const UninstallRecord& record) {
  std::string text(kFirstLine);
  text += "\r\n";
  for (const KeptFile& k : record.kept) {
    char attributes[9];
    std::snprintf(attributes, sizeof attributes, "%08X", static_cast<unsigned>(k.attributes));
    text.append(kKept).append("|").append(attributes).append("|");
    text.append(k.kept_name).append("|").append(k.path).append("\r\n");
  }
  for (const std::string& dir : record.created_dirs) AddLine(text, kDir, dir);
  for (const std::string& file : record.unlogged_files) AddLine(text, kFile, file);
  for (const PlacedFile& p : record.sums) {
    char fields[28];
    std::snprintf(fields, sizeof fields, "%016llX|%08X",
                  static_cast<unsigned long long>(p.sum.size), static_cast<unsigned>(p.sum.crc));
    AddLine(text, kSum, std::string(fields) + "|" + p.path);
  }
  for (const std::string& line : record.other_lines) text.append(line).append("\r\n");
  return text;
}

std::optional<UninstallRecord> ParseUninstallRecord(std::string_view text) {
  const std::vector<std::string> lines = platform::SplitLines(text);
  if (lines.empty() || lines.front() != kFirstLine) return std::nullopt;
  UninstallRecord record;
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.empty()) continue;
    const auto fields = Cut(line);
    const std::string_view kind = fields ? fields->first : std::string_view(line);
    const std::string_view rest = fields ? fields->second : std::string_view();
    if (kind == kKept) {
      auto kept = ParseKept(rest);
      if (!kept) return std::nullopt;
      record.kept.push_back(std::move(*kept));
    } else if (kind == kSum) {
      auto placed = ParseSum(rest);
      if (!placed) return std::nullopt;
      record.sums.push_back(std::move(*placed));
    } else if (kind == kDir || kind == kFile) {
      if (rest.empty()) return std::nullopt;
      (kind == kDir ? record.created_dirs : record.unlogged_files).emplace_back(rest);
    } else {
      record.other_lines.push_back(line);
    }
  }
  return record;
}

std::optional<UninstallRecord> ReadUninstallRecord(const std::string& path) {
  if (!platform::Files().Attributes(path)) return UninstallRecord();
  const auto text = platform::ReadWholeFile(path);
  if (!text) return std::nullopt;
  return ParseUninstallRecord(*text);
}

bool WriteUninstallRecord(const std::string& path, const UninstallRecord& record) {
  return platform::WriteWholeFile(path, FormatUninstallRecord(record));
}
