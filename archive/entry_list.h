// TSortedZip: the archive's entries once its directory is read, in archive order (by disk,
// then by the offset of the local header). Compact, so that a directory of many small entries
// costs little more than its names: per entry one record of the fields that extraction,
// listings and comments use (80 bytes), and every stored name in one arena; no allocation per
// entry. A working TZipHeaderInfo is made from a record when an entry is taken up.
//
//   TSortedZip list;
//   list.Add(entry);              // as read, in any order
//   list.OrderByPlace();          // archive order; two entries at one place: EListError
//   list.CopyTo(0, current);      // the whole entry, name included
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "archive/zip_records.h"

class TSortedZip {
 public:
  // The fields of TZipHeaderInfo that are used after reading, under the same names.
  struct Record {
    uint64_t LocalHeaderOffset;
    int64_t CompressedSize;
    int64_t UncompressedSize;
    int64_t CentralHeaderOffset;
    int64_t ModifiedUnixTime;  // when HasUnixTime
    uint32_t DiskNumberStart;
    uint32_t FileDateTime;
    uint32_t CRC32;
    uint32_t ExternalAttributes;
    uint32_t name_at;         // the stored path's first byte in the arena
    uint16_t name_size;       // the stored path's length
    uint16_t directory_size;  // its part up to the last "\" or ":"
    uint16_t VersionMadeBy;
    uint16_t Flags;
    uint16_t CompressionMethod;
    uint16_t FileCommentLength;
    uint16_t AesMethod;
    uint8_t AesVersion;
    uint8_t AesStrength;
    bool Selected;
    bool SizesKnown;
    bool Truncated;
    bool HasUnixTime;

    bool HasComment() const { return FileCommentLength != 0; }
    bool IsDirectory() const { return name_size == directory_size && UncompressedSize == 0; }
    // Where the entry's data ends at the earliest: its local header, counted without name and
    // extra field, and its compressed bytes. Another entry that starts before it overlaps.
    uint64_t EarliestEnd() const;
  };

  int32_t Count() const { return static_cast<int32_t>(records_.size()); }
  const Record& operator[](int32_t index) const { return records_[static_cast<size_t>(index)]; }
  Record& operator[](int32_t index) { return records_[static_cast<size_t>(index)]; }

  // The path as stored ("/" as "\"); FullName is Directory + Filename of TZipHeaderInfo.
  std::string_view StoredPath(int32_t index) const;
  std::string Filename(int32_t index) const;
  std::string FullName(int32_t index) const;
  // Into a working copy; the fields that no record keeps get their defaults.
  void CopyTo(int32_t index, TZipHeaderInfo& into) const;
  TZipHeaderInfo Entry(int32_t index) const;

  // Room for `n` entries, when the caller knows how many will come.
  void Reserve(size_t n) { records_.reserve(n); }
  // std::bad_alloc when memory, or the arena's 4 GiB, is spent.
  void Add(const TZipHeaderInfo& entry);
  // Sorts into archive order; EListError "Duplicate Object index" for two entries at one place.
  void OrderByPlace();
  // The entry whose local header is at `offset` of disk `disk` (archive order), or -1.
  int32_t Find(uint32_t disk, uint64_t offset) const;
  // Takes every field of `entry` but the place of the local header and Truncated.
  void Update(int32_t index, const TZipHeaderInfo& entry);
  // The entries' indexes in the order of `mode` (not ByNone), as entries are indexed then.
  std::vector<int32_t> Ordered(TZipSortMode mode) const;

  // Comments are read on demand and kept here.
  const std::string* Comment(int32_t index) const;
  void KeepComment(int32_t index, std::string text) { comments_[index] = std::move(text); }

 private:
  Record MakeRecord(const TZipHeaderInfo& entry);

  std::vector<Record> records_;
  std::string names_;
  std::unordered_map<int32_t, std::string> comments_;
};
