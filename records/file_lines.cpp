/*
 * Formats and parses the "|"-separated lines about one file: a bare path, a kept file with its hex
 * attributes, and a placed file's hex size and CRC. Each parser cuts at the first bar, then cuts
 * the remainder again, so the final field, the path, takes everything left.
 */
#include "records/file_lines.h"

#include <charconv>
#include <cstdio>

namespace {

// The text before the first bar, and what follows it; nullopt without a bar.
std::optional<std::pair<std::string_view, std::string_view>> Cut(std::string_view text) {
  // Only the first bar counts; any later bars stay in the second part for the next cut.
  const size_t bar = text.find('|');
  if (bar == std::string_view::npos) return std::nullopt;
  return std::pair{text.substr(0, bar), text.substr(bar + 1)};
}

template <typename Number>
bool ParseHex(std::string_view text, Number& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  // The whole text must be hex digits; empty text, trailing characters or a value too large for
  // `Number` all give false.
  return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

}  // namespace

KindAndFields SplitKind(std::string_view line) {
  const auto cut = Cut(line);
  return cut ? KindAndFields{cut->first, cut->second} : KindAndFields{line, {}};
}

std::string FormatPathLine(std::string_view kind, std::string_view path) {
  return std::string(kind).append("|").append(path);
}

std::string FormatKeptLine(const KeptFile& kept) {
  // Eight hex digits plus the terminating zero; a 32-bit value always fits.
  char attributes[9];
  std::snprintf(attributes, sizeof attributes, "%08X", static_cast<unsigned>(kept.attributes));
  std::string line(kKeptKind);
  line.append("|").append(attributes).append("|").append(kept.kept_name);
  return line.append("|").append(kept.path);
}

std::optional<KeptFile> ParseKeptFields(std::string_view fields) {
  const auto attributes = Cut(fields);
  if (!attributes) return std::nullopt;
  const auto name = Cut(attributes->second);
  if (!name || name->first.empty() || name->second.empty()) return std::nullopt;
  // Members are path, kept_name, attributes: the text after the second bar is the path, the one
  // between is the kept name.
  KeptFile kept{std::string(name->second), std::string(name->first), 0};
  if (!ParseHex(attributes->first, kept.attributes)) return std::nullopt;
  return kept;
}

std::string FormatSumLine(std::string_view kind, const PlacedFile& placed) {
  // 16 digits, a bar, 8 digits and the terminator need 26 bytes; a size of 8000 gives
  // "0000000000001F40".
  char fields[28];
  std::snprintf(fields, sizeof fields, "%016llX|%08X",
                static_cast<unsigned long long>(placed.sum.size),
                static_cast<unsigned>(placed.sum.crc));
  return std::string(kind).append("|").append(fields).append("|").append(placed.path);
}

std::optional<PlacedFile> ParseSumFields(std::string_view fields) {
  const auto size = Cut(fields);
  if (!size) return std::nullopt;
  const auto crc = Cut(size->second);
  if (!crc || crc->second.empty()) return std::nullopt;
  PlacedFile placed{std::string(crc->second), {}};
  // The size is signed, so from_chars accepts a leading minus such as "-1"; that is rejected here.
  if (!ParseHex(size->first, placed.sum.size) || placed.sum.size < 0 ||
      !ParseHex(crc->first, placed.sum.crc)) {
    return std::nullopt;
  }
  return placed;
}
