// The lines about one file that the uninstall record and the journals both write, each
// formatted and parsed here only: a kind, then its fields, each after a "|".
//
//   dir|<path>   file|<path>   ...                    a path of the kind's meaning
//   kept|00000021|<where it waits>|<where it was>      a file moved aside, its attributes (hex)
//   <kind>|0000000000001F40|CBF43926|<path>             a placed file's size and CRC-32 (hex)
//
// The record's kept line names the file in the kept folder, a journal's gives its full path;
// the record's sum line is "sum", a journal's "placed". A path is the last field: it holds no
// "|", which Windows forbids in names.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct KeptFile {
  std::string path;       // where it was
  std::string kept_name;  // where it waits: its name in the kept folder, or a full path
  uint32_t attributes = 0;
  bool operator==(const KeptFile&) const = default;
};

// A file's size and CRC-32, as the payload's directory gives them.
struct FileSum {
  int64_t size = 0;
  uint32_t crc = 0;
  bool operator==(const FileSum&) const = default;
};

struct PlacedFile {
  std::string path;
  FileSum sum;
  bool operator==(const PlacedFile&) const = default;
};

inline constexpr std::string_view kKeptKind = "kept";

// A line's kind (the text before its first "|") and the fields after it; a line without a
// "|" is all kind.
struct KindAndFields {
  std::string_view kind;
  std::string_view fields;
};
KindAndFields SplitKind(std::string_view line);

// "<kind>|path".
std::string FormatPathLine(std::string_view kind, std::string_view path);

// "kept|attributes|where it waits|where it was".
std::string FormatKeptLine(const KeptFile& kept);
// The fields after "kept|"; nullopt when one is missing or empty, or the attributes are no hex.
std::optional<KeptFile> ParseKeptFields(std::string_view fields);

// "<kind>|size|crc|path".
std::string FormatSumLine(std::string_view kind, const PlacedFile& placed);
// The fields after the kind; nullopt when one is missing, the path is empty, or the size
// (not negative) or the CRC is no hex.
std::optional<PlacedFile> ParseSumFields(std::string_view fields);
