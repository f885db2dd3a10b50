// The archive's records as the reader keeps them (PKWARE APPNOTE 4.3.7 local file header,
// 4.3.12 central directory header, 4.3.16 end of central directory record), and the sorted
// entry list.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "archive/object_list.h"
#include "platform/stream.h"

constexpr uint32_t kLocalSignature = 0x04034B50;
constexpr uint32_t kCentralSignature = 0x02014B50;
constexpr uint32_t kEndSignature = 0x06054B50;
constexpr int32_t kLocalHeaderSize = 30;
constexpr int32_t kCentralHeaderSize = 46;
constexpr int32_t kEndRecordSize = 22;

uint16_t GetU16(const uint8_t* p);
uint32_t GetU32(const uint8_t* p);

class TZipHeaderInfo : public TObject {
 public:
  TZipHeaderInfo() { Clear(); }
  std::string ClassName() const override { return "TZipHeaderInfo"; }

  void Clear();
  void Assign(const TZipHeaderInfo& source);

  bool Encrypted() const { return (Flags & 0x0001) != 0; }
  bool HasDescriptor() const { return (Flags & 0x0008) != 0; }
  bool HasComment() const { return FileCommentLength != 0; }

  const std::string& Filename() const { return filename_; }
  const std::string& Directory() const { return directory_; }
  void SetFilename(const std::string& value);
  void SetDirectory(const std::string& value);

  // Reads from `stream` at its position; false (and the stream back at the start) when no
  // record is there. `next_disk` opens the next disk and returns its stream.
  bool ReadCentralHeader(TStream*& stream, const std::function<TStream*()>& next_disk);
  bool ReadLocalHeader(TStream& stream);

  uint16_t VersionMadeBy;
  uint16_t VersionNeeded;
  uint16_t Flags;
  uint16_t CompressionMethod;
  uint32_t FileDateTime;
  uint32_t CRC32;
  int32_t CompressedSize;
  int32_t UncompressedSize;
  uint16_t NameLength;
  uint16_t ExtraFieldLength;
  uint16_t FileCommentLength;
  uint16_t DiskNumberStart;
  uint16_t InternalAttributes;
  uint32_t ExternalAttributes;
  uint32_t LocalHeaderOffset;
  uint32_t CentralHeaderOffset;
  std::optional<std::string> FileComment;
  bool Selected;

 private:
  void SetPath(const std::string& stored_name);
  void SetSharedFields(const uint8_t* p);

  std::string filename_;
  std::string directory_;
};

class TEndCentral {
 public:
  TEndCentral() { Clear(); }
  void Clear();
  // Finds the end record nearest the end of the file within the last 65528 bytes.
  bool FindEndCentral(TStream& stream);

  uint32_t Signature;
  uint16_t ThisDisk;
  uint16_t CentralDirDisk;
  uint16_t EntriesThisDisk;
  uint16_t TotalEntries;
  uint32_t CentralDirSize;
  uint32_t CentralDirOffset;
  uint16_t ZipCommentLength;
  std::optional<std::string> ZipComment;
  uint32_t ZipCommentPos;
  bool Modified;
};

enum TZipSortMode : uint8_t {
  ByName,
  ByFileName,
  ByDirectoryName,
  ByDate,
  ByCompressedSize,
  ByUnCompressedSize,
  ByRate,
  ByNone
};

class TSortedZip : public TSortedObjectList {
 public:
  TSortedZip(DuplicatesRule duplicates, bool owns_objects)
      : TSortedObjectList(duplicates, owns_objects) {}
  int Compare(const TObject* item, const TObject* key) const override;

  TZipHeaderInfo* Entry(int32_t index) const { return static_cast<TZipHeaderInfo*>(Get(index)); }

  TZipSortMode SortMode = ByNone;
};
