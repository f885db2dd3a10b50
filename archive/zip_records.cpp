#include "archive/zip_records.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "archive/helpers.h"
#include "platform/dos_time.h"
#include "platform/text.h"

uint16_t GetU16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}
uint32_t GetU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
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
  FileComment.reset();
  Selected = false;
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
  directory_ = value;
  if (!directory_.empty() && directory_.back() != '\\') directory_ += '\\';
  NameLength = static_cast<uint16_t>(directory_.size() + filename_.size());
}

void TZipHeaderInfo::SetPath(const std::string& stored_name) {
  // The name after the last "\" or ":" is the file name; the rest is the directory.
  const auto cut = stored_name.find_last_of("\\:");
  const size_t split = cut == std::string::npos ? 0 : cut + 1;
  filename_.clear();
  directory_.clear();
  SetDirectory(stored_name.substr(0, split));
  SetFilename(stored_name.substr(split));
}

namespace {

// Reads a stored name: "/" becomes "\", then the OEM code page becomes the ANSI one.
std::optional<std::string> ReadName(TStream& stream, uint16_t length) {
  std::string name(length, '\0');
  if (stream.Read(name.data(), length) != length) return std::nullopt;
  std::replace(name.begin(), name.end(), '/', '\\');
  return platform::OemToAnsiText(name);
}

}  // namespace

// The local and central headers share the run of fields from "version needed to extract" to
// "extra field length" (APPNOTE 4.3.7 and 4.3.12); `p` points at its start.
void TZipHeaderInfo::SetSharedFields(const uint8_t* p) {
  Clear();
  VersionNeeded = GetU16(p);
  Flags = GetU16(p + 2);
  CompressionMethod = GetU16(p + 4);
  FileDateTime = RepairDosDateTime(GetU32(p + 6));
  CRC32 = GetU32(p + 10);
  CompressedSize = static_cast<int32_t>(GetU32(p + 14));
  UncompressedSize = static_cast<int32_t>(GetU32(p + 18));
  ExtraFieldLength = GetU16(p + 24);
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
    const auto name = ReadName(*stream, GetU16(h + 28));
    if (name) {
      stream->Seek(GetU16(h + 30) + GetU16(h + 32), 1);
      SetSharedFields(h + 6);
      VersionMadeBy = GetU16(h + 4);
      FileCommentLength = GetU16(h + 32);
      DiskNumberStart = GetU16(h + 34);
      InternalAttributes = GetU16(h + 36);
      ExternalAttributes = GetU32(h + 38);
      LocalHeaderOffset = GetU32(h + 42);
      SetPath(*name);
      CentralHeaderOffset = static_cast<uint32_t>(start);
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
    const auto name = ReadName(stream, GetU16(h + 26));
    if (name) {
      SetSharedFields(h + 4);
      VersionMadeBy = 0;
      InternalAttributes = 0;
      ExternalAttributes = 0;
      SetPath(*name);
      LocalHeaderOffset = static_cast<uint32_t>(start);
      return true;
    }
  }
  stream.Seek(start, 0);
  return false;
}

void TEndCentral::Clear() {
  Signature = kEndSignature;
  ThisDisk = CentralDirDisk = EntriesThisDisk = TotalEntries = 0;
  CentralDirSize = CentralDirOffset = 0;
  ZipCommentLength = 0;
  ZipComment.reset();
  ZipCommentPos = 0;
  Modified = false;
}

bool TEndCentral::FindEndCentral(TStream& stream) {
  constexpr int64_t kWindow = 65528;
  const int64_t size = stream.Size();
  if (size < kEndRecordSize) return false;
  const int64_t window = std::min(size, kWindow);
  stream.Seek(size - window, 0);
  std::vector<uint8_t> tail(static_cast<size_t>(window));
  if (stream.Read(tail.data(), static_cast<int32_t>(window)) != window) return false;
  for (int64_t at = window - kEndRecordSize; at >= 0; --at) {
    const uint8_t* r = tail.data() + at;
    if (r[0] != 0x50 || GetU32(r) != kEndSignature) continue;
    ThisDisk = GetU16(r + 4);
    CentralDirDisk = GetU16(r + 6);
    EntriesThisDisk = GetU16(r + 8);
    TotalEntries = GetU16(r + 10);
    CentralDirSize = GetU32(r + 12);
    CentralDirOffset = GetU32(r + 16);
    ZipCommentLength = GetU16(r + 20);
    // The comment is taken to be the last ZipCommentLength bytes of the file.
    ZipCommentPos = static_cast<uint32_t>(std::max<int64_t>(size - ZipCommentLength, 0));
    return true;
  }
  return false;
}

namespace {
double DateValue(uint32_t dos) {
  const auto t = platform::DosToUnixTime(dos);
  return t ? static_cast<double>(*t) : 0.0;
}
int Descending(bool key_larger) {
  return key_larger ? 1 : -1;
}
}  // namespace

int TSortedZip::Compare(const TObject* item_object, const TObject* key_object) const {
  const auto& item = *static_cast<const TZipHeaderInfo*>(item_object);
  const auto& key = *static_cast<const TZipHeaderInfo*>(key_object);
  switch (SortMode) {
    case ByName:
      return platform::CompareTextAscii(item.Directory() + item.Filename(),
                                        key.Directory() + key.Filename());
    case ByFileName:
      return platform::CompareTextAscii(item.Filename(), key.Filename());
    case ByDirectoryName:
      return platform::CompareTextAscii(item.Directory(), key.Directory());
    case ByDate:
      return Descending(DateValue(key.FileDateTime) > DateValue(item.FileDateTime));
    case ByCompressedSize:
      return Descending(key.CompressedSize > item.CompressedSize);
    case ByUnCompressedSize:
      return Descending(key.UncompressedSize > item.UncompressedSize);
    case ByRate:
      return Percent(key.UncompressedSize, key.CompressedSize) -
             Percent(item.UncompressedSize, item.CompressedSize);
    case ByNone: {
      if (item.DiskNumberStart != key.DiskNumberStart) {
        return item.DiskNumberStart - key.DiskNumberStart;
      }
      const auto a = static_cast<int32_t>(item.LocalHeaderOffset);
      const auto b = static_cast<int32_t>(key.LocalHeaderOffset);
      return a < b ? -1 : a > b ? 1 : 0;
    }
  }
  return -1;
}
