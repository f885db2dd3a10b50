// The archive's records as the reader keeps them (PKWARE APPNOTE 4.3.7 local file header,
// 4.3.12 central directory header, 4.3.16 end of central directory record, with their ZIP64
// forms: 4.3.14 and 4.3.15 the ZIP64 end record and its locator, 4.5.3 the ZIP64 extra
// field).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "archive/object_list.h"
#include "platform/stream.h"

constexpr uint32_t kLocalSignature = 0x04034B50;
constexpr uint32_t kCentralSignature = 0x02014B50;
constexpr uint32_t kEndSignature = 0x06054B50;
constexpr uint32_t kZip64EndSignature = 0x06064B50;
constexpr uint32_t kZip64LocatorSignature = 0x07064B50;
constexpr uint32_t kDescriptorSignature = 0x08074B50;
constexpr int32_t kLocalHeaderSize = 30;
constexpr int32_t kCentralHeaderSize = 46;
constexpr int32_t kEndRecordSize = 22;
constexpr int32_t kZip64EndRecordSize = 56;
constexpr int32_t kZip64LocatorSize = 20;
// APPNOTE 4.4.5 and 4.4.4: method 99 marks AES encryption; flag bit 6 the strong encryption.
constexpr uint16_t kAesMethod = 99;
constexpr uint16_t kStrongEncryptionFlag = 0x0040;

uint16_t GetU16(const uint8_t* p);
uint32_t GetU32(const uint8_t* p);
uint64_t GetU64(const uint8_t* p);

// The data of the first field `id` of an extra field (cut short where the extra field ends).
std::optional<std::string_view> ExtraFieldData(std::string_view extra, uint16_t id);

class TZipHeaderInfo : public TObject {
 public:
  TZipHeaderInfo() { Clear(); }
  std::string ClassName() const override { return "TZipHeaderInfo"; }

  void Clear();
  void Assign(const TZipHeaderInfo& source);

  bool Encrypted() const { return (Flags & 0x0001) != 0; }
  bool HasDescriptor() const { return (Flags & 0x0008) != 0; }
  bool HasComment() const { return FileCommentLength != 0; }
  // A directory entry: no file name and no data.
  bool IsDirectory() const { return filename_.empty() && UncompressedSize == 0; }

  const std::string& Filename() const { return filename_; }
  const std::string& Directory() const { return directory_; }
  void SetFilename(const std::string& value);
  void SetDirectory(const std::string& value);
  // Directory and Filename from the path as stored: the file name follows the last "\" or ":".
  void SetStoredPath(std::string_view stored_name);
  // The path as stored ("/" as "\"): "a.txt:s" stays so, where Directory + Filename reads
  // "a.txt:\s".
  std::string StoredPath() const;

  // Reads from `stream` at its position; false (and the stream back at the start) when no
  // record is there. `next_disk` opens the next disk and returns its stream.
  bool ReadCentralHeader(TStream*& stream, const std::function<TStream*()>& next_disk);
  // Leaves the stream after the extra field.
  bool ReadLocalHeader(TStream& stream);

  uint16_t VersionMadeBy;
  uint16_t VersionNeeded;
  uint16_t Flags;
  uint16_t CompressionMethod;
  uint32_t FileDateTime;
  uint32_t CRC32;
  // Sizes up to 2^63 - 1 (from the ZIP64 extra field); a stored size beyond that reads as
  // negative, and nothing fits it.
  int64_t CompressedSize;
  int64_t UncompressedSize;
  uint16_t NameLength;
  uint16_t ExtraFieldLength;
  uint16_t FileCommentLength;
  uint32_t DiskNumberStart;
  uint16_t InternalAttributes;
  uint32_t ExternalAttributes;
  uint64_t LocalHeaderOffset;
  int64_t CentralHeaderOffset;
  std::optional<std::string> FileComment;
  bool Selected;
  // False for an entry that the local-header scan found without the sizes of its data.
  bool SizesKnown;
  // The local-header scan found the archive ending inside the entry's data.
  bool Truncated;
  // Seconds since 1970 from the extended timestamp field, when the entry has one.
  std::optional<int64_t> ModifiedUnixTime;
  // From the AES extra field (0x9901) of an entry with method 99: the version (1 for AE-1,
  // 2 for AE-2, whose CRC-32 is not kept), the key size (1, 2, 3 for 128, 192, 256 bits; 0
  // when the entry has no such field) and the method the data was compressed with.
  uint16_t AesVersion;
  uint8_t AesStrength;
  uint16_t AesMethod;
  bool AesEncrypted() const { return CompressionMethod == kAesMethod && AesStrength != 0; }
  // The method that decodes the data: under AES the field's, otherwise the header's.
  uint16_t DataMethod() const { return AesEncrypted() ? AesMethod : CompressionMethod; }
  // Made on Unix: the upper half of ExternalAttributes is then the file's mode.
  bool MadeOnUnix() const { return VersionMadeBy >> 8 == 3; }
  uint32_t UnixMode() const { return ExternalAttributes >> 16; }

 private:
  void SetSharedFields(const uint8_t* p);
  // Takes the values of the ZIP64 extra field that stand in for fields set to all ones.
  void ApplyZip64Extra(const std::string& extra, bool central);
  void ApplyTimestampExtra(const std::string& extra);
  void ApplyAesExtra(const std::string& extra);

  std::string filename_;
  std::string directory_;
  bool separator_added_ = false;  // Directory got its "\" after a ":"
};

class TEndCentral {
 public:
  TEndCentral() { Clear(); }
  void Clear();
  // Finds the end record nearest the end of the file, anywhere a comment of up to 65535
  // bytes can put it, and the ZIP64 end record that its locator names.
  bool FindEndCentral(TStream& stream);

  uint32_t Signature;
  uint32_t ThisDisk;
  uint32_t CentralDirDisk;
  uint64_t EntriesThisDisk;
  uint64_t TotalEntries;
  uint64_t CentralDirSize;
  uint64_t CentralDirOffset;
  uint16_t ZipCommentLength;
  std::optional<std::string> ZipComment;
  int64_t ZipCommentPos;
  bool Modified;
  // Where the central directory ends in the file: the ZIP64 end record, or the end record.
  // With the directory's size it tells where the directory really starts.
  int64_t CentralDirEnd;

 private:
  // Takes the end record `r` found at `record_pos`, with its ZIP64 end record.
  void TakeRecord(TStream& stream, const uint8_t* r, int64_t record_pos, int64_t file_size);
  bool DirectoryIsThere(TStream& stream, int64_t record_pos, int64_t file_size) const;
  bool ReadZip64End(TStream& stream, int64_t end_record_pos);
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
