#include "archive/zip_records.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <vector>

#include "archive/helpers.h"
#include "archive/stored_name.h"

uint16_t GetU16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}
uint32_t GetU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint64_t GetU64(const uint8_t* p) {
  return GetU32(p) | static_cast<uint64_t>(GetU32(p + 4)) << 32;
}

void TZipHeaderInfo::Clear() {
  VersionMadeBy = 20;
  VersionNeeded = 20;
  Flags = 0;
  CompressionMethod = 8;
  FileDateTime = 0;
  CRC32 = 0xFFFFFFFF;
  CompressedSize = 0;
  UncompressedSize = 0;
  NameLength = 0;
  ExtraFieldLength = 0;
  FileCommentLength = 0;
  DiskNumberStart = 0;
  InternalAttributes = 1;
  ExternalAttributes = 0x20;
  LocalHeaderOffset = 0;
  CentralHeaderOffset = 0;
  filename_.clear();
  directory_.clear();
  separator_added_ = false;
  FileComment.reset();
  Selected = false;
  SizesKnown = true;
  Truncated = false;
  ModifiedUnixTime.reset();
  AesVersion = 0;
  AesStrength = 0;
  AesMethod = 0;
}

void TZipHeaderInfo::Assign(const TZipHeaderInfo& source) {
  if (&source == this) return;
  *this = source;
  if (FileCommentLength == 0) FileComment.reset();
}

void TZipHeaderInfo::SetFilename(const std::string& value) {
  if (value == filename_) return;
  filename_ = value;
  NameLength = static_cast<uint16_t>(directory_.size() + filename_.size());
}

void TZipHeaderInfo::SetDirectory(const std::string& value) {
  if (value == directory_) return;
  separator_added_ = false;
  directory_ = value;
  if (!directory_.empty() && directory_.back() != '\\') directory_ += '\\';
  NameLength = static_cast<uint16_t>(directory_.size() + filename_.size());
}

void TZipHeaderInfo::SetStoredPath(std::string_view stored_name) {
  const auto cut = stored_name.find_last_of("\\:");
  const size_t split = cut == std::string_view::npos ? 0 : cut + 1;
  directory_.assign(stored_name.substr(0, split));
  // A directory part that ends in ":" gets its "\" as SetDirectory gives it.
  separator_added_ = split > 0 && stored_name[cut] == ':';
  if (separator_added_) directory_ += '\\';
  filename_.assign(stored_name.substr(split));
  NameLength = static_cast<uint16_t>(directory_.size() + filename_.size());
}

std::string TZipHeaderInfo::StoredPath() const {
  return (separator_added_ ? directory_.substr(0, directory_.size() - 1) : directory_) + filename_;
}

namespace {

std::optional<std::string> ReadBytes(TStream& stream, uint16_t length) {
  std::string bytes(length, '\0');
  if (stream.Read(bytes.data(), length) != length) return std::nullopt;
  return bytes;
}

constexpr uint32_t kAllOnes32 = 0xFFFFFFFF;
constexpr uint16_t kZip64ExtraId = 0x0001;
constexpr uint16_t kTimestampExtraId = 0x5455;
constexpr uint16_t kAesExtraId = 0x9901;

}  // namespace

std::optional<std::string_view> ExtraFieldData(std::string_view extra, uint16_t id) {
  const auto* p = reinterpret_cast<const uint8_t*>(extra.data());
  size_t at = 0;
  while (at + 4 <= extra.size()) {
    const size_t size = std::min<size_t>(GetU16(p + at + 2), extra.size() - at - 4);
    if (GetU16(p + at) == id) return extra.substr(at + 4, size);
    at += 4 + size;
  }
  return std::nullopt;
}

// The local and central headers share the run of fields from "version needed to extract" to
// "extra field length" (APPNOTE 4.3.7 and 4.3.12); `p` points at its start.
void TZipHeaderInfo::SetSharedFields(const uint8_t* p) {
  Clear();
  VersionNeeded = GetU16(p);
  Flags = GetU16(p + 2);
  CompressionMethod = GetU16(p + 4);
  FileDateTime = RepairDosDateTime(GetU32(p + 6));
  CRC32 = GetU32(p + 10);
  CompressedSize = GetU32(p + 14);
  UncompressedSize = GetU32(p + 18);
  ExtraFieldLength = GetU16(p + 24);
}

// APPNOTE 4.5.3: in the central header the field holds, in this order, only the values whose
// own fields are all ones; in the local header it holds both sizes.
void TZipHeaderInfo::ApplyZip64Extra(const std::string& extra, bool central) {
  const auto data = ExtraFieldData(extra, kZip64ExtraId);
  if (!data) return;
  const auto* field = reinterpret_cast<const uint8_t*>(data->data());
  const size_t size = data->size();
  size_t used = 0;
  const auto take = [&](bool wanted, size_t width, auto& into) {
    if (!wanted || used + width > size) return;
    into = static_cast<std::remove_reference_t<decltype(into)>>(width == 8 ? GetU64(field + used)
                                                                           : GetU32(field + used));
    used += width;
  };
  const bool usize_wide = UncompressedSize == kAllOnes32;
  const bool csize_wide = CompressedSize == kAllOnes32;
  const bool both = !central && (usize_wide || csize_wide);
  take(usize_wide || both, 8, UncompressedSize);
  take(csize_wide || both, 8, CompressedSize);
  if (central) {
    take(LocalHeaderOffset == kAllOnes32, 8, LocalHeaderOffset);
    take(DiskNumberStart == 0xFFFF, 4, DiskNumberStart);
  }
}

// The extended timestamp: a flags byte, then the times it announces, modification first,
// as seconds since 1970 (taken as unsigned, which carries them beyond 2038).
void TZipHeaderInfo::ApplyTimestampExtra(const std::string& extra) {
  const auto data = ExtraFieldData(extra, kTimestampExtraId);
  if (!data || data->size() < 5 || (data->front() & 1) == 0) return;
  ModifiedUnixTime = GetU32(reinterpret_cast<const uint8_t*>(data->data()) + 1);
}

// The AES extra field: version (2 bytes), vendor "AE", strength (1 byte), method (2 bytes).
// A field of another vendor, version or strength leaves the entry without AES.
void TZipHeaderInfo::ApplyAesExtra(const std::string& extra) {
  const auto data = ExtraFieldData(extra, kAesExtraId);
  if (!data || data->size() < 7) return;
  const auto* field = reinterpret_cast<const uint8_t*>(data->data());
  const uint16_t version = GetU16(field);
  if ((version != 1 && version != 2) || field[2] != 'A' || field[3] != 'E' || field[4] < 1 ||
      field[4] > 3) {
    return;
  }
  AesVersion = version;
  AesStrength = field[4];
  AesMethod = GetU16(field + 5);
}

bool TZipHeaderInfo::ReadCentralHeader(TStream*& stream,
                                       const std::function<TStream*()>& next_disk) {
  const int64_t start = stream->Position();
  uint8_t h[kCentralHeaderSize];
  int32_t n = stream->Read(h, kCentralHeaderSize);
  const bool starts_with_signature = n >= 4 && GetU32(h) == kCentralSignature;
  if ((n == 0 || (n < kCentralHeaderSize && starts_with_signature)) && next_disk) {
    stream = next_disk();
    n += stream->Read(h + n, kCentralHeaderSize - n);
  }
  if (n == kCentralHeaderSize && GetU32(h) == kCentralSignature) {
    const auto name = ReadBytes(*stream, GetU16(h + 28));
    if (name) {
      // A short extra field (the file ends) keeps what it has; the data read decides later.
      std::string extra(GetU16(h + 30), '\0');
      extra.resize(static_cast<size_t>(
          std::max(stream->Read(extra.data(), static_cast<int32_t>(extra.size())), 0)));
      stream->Seek(GetU16(h + 32), 1);
      SetSharedFields(h + 6);
      VersionMadeBy = GetU16(h + 4);
      FileCommentLength = GetU16(h + 32);
      DiskNumberStart = GetU16(h + 34);
      InternalAttributes = GetU16(h + 36);
      ExternalAttributes = GetU32(h + 38);
      LocalHeaderOffset = GetU32(h + 42);
      ApplyZip64Extra(extra, true);
      ApplyTimestampExtra(extra);
      ApplyAesExtra(extra);
      SetStoredPath(StoredNameToText(*name, Flags, extra));
      CentralHeaderOffset = start;
      return true;
    }
  }
  stream->Seek(start, 0);
  return false;
}

bool TZipHeaderInfo::ReadLocalHeader(TStream& stream) {
  const int64_t start = stream.Position();
  uint8_t h[kLocalHeaderSize];
  if (stream.Read(h, kLocalHeaderSize) == kLocalHeaderSize && GetU32(h) == kLocalSignature) {
    const auto name = ReadBytes(stream, GetU16(h + 26));
    const auto extra = name ? ReadBytes(stream, GetU16(h + 28)) : std::nullopt;
    if (extra) {
      SetSharedFields(h + 4);
      VersionMadeBy = 0;
      InternalAttributes = 0;
      ExternalAttributes = 0;
      ApplyZip64Extra(*extra, false);
      ApplyTimestampExtra(*extra);
      ApplyAesExtra(*extra);
      SetStoredPath(StoredNameToText(*name, Flags, *extra));
      LocalHeaderOffset = static_cast<uint64_t>(start);
      return true;
    }
  }
  stream.Seek(start, 0);
  return false;
}

void TEndCentral::Clear() {
  Signature = kEndSignature;
  ThisDisk = CentralDirDisk = 0;
  EntriesThisDisk = TotalEntries = 0;
  CentralDirSize = CentralDirOffset = 0;
  ZipCommentLength = 0;
  ZipComment.reset();
  ZipCommentPos = 0;
  Modified = false;
  CentralDirEnd = 0;
}

bool TEndCentral::FindEndCentral(TStream& stream) {
  // The record and the longest comment it can announce.
  constexpr int64_t kWindow = kEndRecordSize + 0xFFFF;
  const int64_t size = stream.Size();
  if (size < kEndRecordSize) return false;
  const int64_t window = std::min(size, kWindow);
  stream.Seek(size - window, 0);
  std::vector<uint8_t> tail(static_cast<size_t>(window));
  if (stream.Read(tail.data(), static_cast<int32_t>(window)) != window) return false;
  // A comment may hold bytes that look like an end record: of the candidates, nearest the end
  // first, the one whose directory is there is taken; failing that, the nearest that claims
  // entries, for the reader to look for them; one that claims none and points at nothing is
  // no empty archive.
  std::optional<int64_t> fallback;
  for (int64_t at = window - kEndRecordSize; at >= 0; --at) {
    const uint8_t* r = tail.data() + at;
    if (r[0] != 0x50 || GetU32(r) != kEndSignature) continue;
    TakeRecord(stream, r, size - window + at, size);
    if (DirectoryIsThere(stream, size - window + at, size)) return true;
    if (!fallback && TotalEntries > 0) fallback = at;
  }
  if (!fallback) return false;
  TakeRecord(stream, tail.data() + *fallback, size - window + *fallback, size);
  return true;
}

void TEndCentral::TakeRecord(TStream& stream, const uint8_t* r, int64_t record_pos,
                             int64_t file_size) {
  Clear();
  ThisDisk = GetU16(r + 4);
  CentralDirDisk = GetU16(r + 6);
  EntriesThisDisk = GetU16(r + 8);
  TotalEntries = GetU16(r + 10);
  CentralDirSize = GetU32(r + 12);
  CentralDirOffset = GetU32(r + 16);
  ZipCommentLength = GetU16(r + 20);
  // The comment is taken to be the last ZipCommentLength bytes of the file.
  ZipCommentPos = std::max<int64_t>(file_size - ZipCommentLength, 0);
  CentralDirEnd = record_pos;
  ReadZip64End(stream, record_pos);
}

// A directory that begins where the record says, or where it ends at the record (bytes in
// front of the archive); none at all for an empty archive, whose record then stands where the
// directory would start. A record of a disk set cannot be checked on this disk: it counts
// when its comment ends with the file.
bool TEndCentral::DirectoryIsThere(TStream& stream, int64_t record_pos, int64_t file_size) const {
  const auto central_at = [&stream](uint64_t pos) {
    if (pos > static_cast<uint64_t>(INT64_MAX)) return false;
    uint8_t sig[4] = {};
    stream.Seek(static_cast<int64_t>(pos), 0);
    return stream.Read(sig, 4) == 4 && GetU32(sig) == kCentralSignature;
  };
  if (ThisDisk != 0 || CentralDirDisk != 0) {
    return record_pos + kEndRecordSize + ZipCommentLength == file_size;
  }
  const auto end = static_cast<uint64_t>(CentralDirEnd);
  if (TotalEntries == 0) return CentralDirSize == 0 && CentralDirOffset == end;
  return central_at(CentralDirOffset) ||
         (end >= CentralDirSize && central_at(end - CentralDirSize));
}

// The ZIP64 end record stands in for the fields of the end record that are all ones. It lies
// where its locator, just before the end record, says; in an archive with bytes in front whose
// offsets were not adjusted, right before the locator.
bool TEndCentral::ReadZip64End(TStream& stream, int64_t end_record_pos) {
  const int64_t locator_pos = end_record_pos - kZip64LocatorSize;
  if (locator_pos < 0) return false;
  uint8_t locator[kZip64LocatorSize];
  stream.Seek(locator_pos, 0);
  if (stream.Read(locator, kZip64LocatorSize) != kZip64LocatorSize ||
      GetU32(locator) != kZip64LocatorSignature) {
    return false;
  }
  uint8_t r[kZip64EndRecordSize];
  const auto record_at = [&](uint64_t pos) {
    if (pos > static_cast<uint64_t>(locator_pos) - kZip64EndRecordSize) return false;
    stream.Seek(static_cast<int64_t>(pos), 0);
    return stream.Read(r, kZip64EndRecordSize) == kZip64EndRecordSize &&
           GetU32(r) == kZip64EndSignature;
  };
  int64_t record_pos = static_cast<int64_t>(GetU64(locator + 8));
  if (locator_pos < kZip64EndRecordSize || !record_at(static_cast<uint64_t>(record_pos))) {
    record_pos = locator_pos - kZip64EndRecordSize;
    if (record_pos < 0 || !record_at(static_cast<uint64_t>(record_pos))) return false;
  }
  if (ThisDisk == 0xFFFF) ThisDisk = GetU32(r + 16);
  if (CentralDirDisk == 0xFFFF) CentralDirDisk = GetU32(r + 20);
  if (EntriesThisDisk == 0xFFFF) EntriesThisDisk = GetU64(r + 24);
  if (TotalEntries == 0xFFFF) TotalEntries = GetU64(r + 32);
  if (CentralDirSize == kAllOnes32) CentralDirSize = GetU64(r + 40);
  if (CentralDirOffset == kAllOnes32) CentralDirOffset = GetU64(r + 48);
  CentralDirEnd = record_pos;
  return true;
}
