// ScanLocalHeaders: the directory rebuilt from the local headers alone, for an archive whose
// central directory is not where its end record says (or that has no end record). An entry
// written to a pipe has zeros for its sizes in the local header and the true ones in a data
// descriptor after its data: the scan finds that descriptor, or reports the entry unreadable
// and looks for the next local header, so no entry after it is lost.
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "archive/UnZipper.h"

namespace {

std::string ExtensionOf(const std::string& path) {
  const auto dot = path.find_last_of(".\\:");
  return dot != std::string::npos && path[dot] == '.' ? path.substr(dot) : "";
}

bool IsSignature(const uint8_t* p, uint32_t signature) {
  return GetU32(p) == signature;
}

// A record that may follow an entry's data (and its descriptor).
bool StartsRecord(const uint8_t* p) {
  return IsSignature(p, kLocalSignature) || IsSignature(p, kCentralSignature) ||
         IsSignature(p, kEndSignature) || IsSignature(p, kZip64EndSignature);
}

// The data descriptor of an entry whose data starts at `data_start` (APPNOTE 4.3.9): its
// compressed size is the distance from there. With its signature, or without one and then
// followed by the next record; sizes of 4 bytes, or of 8 in a ZIP64 archive. Reads forward in
// blocks, so memory stays flat whatever the data's length. On success the stream stands after
// the descriptor.
bool FindDescriptor(TStream& s, int64_t data_start, TZipHeaderInfo& entry) {
  constexpr size_t kBlock = 65536;
  constexpr size_t kBehind = 20;  // an unsigned ZIP64 descriptor before a record
  constexpr size_t kAhead = 28;   // a signed ZIP64 descriptor and the next signature
  std::vector<uint8_t> buf;       // the file from `base` on
  int64_t base = data_start;
  size_t from = 0;  // the next offset in buf to examine
  bool at_end = false;
  s.Seek(data_start, 0);
  for (;;) {
    const size_t old = buf.size();
    buf.resize(old + kBlock);
    const int32_t n = std::max(s.Read(buf.data() + old, static_cast<int32_t>(kBlock)), 0);
    buf.resize(old + static_cast<size_t>(n));
    at_end = n == 0;
    const size_t limit = at_end ? buf.size() : buf.size() - std::min(buf.size(), kAhead);
    const uint8_t* b = buf.data();
    for (size_t i = from; i < limit; ++i) {
      const void* p = std::memchr(b + i, 0x50, limit - i);
      if (p == nullptr) break;
      i = static_cast<size_t>(static_cast<const uint8_t*>(p) - b);
      if (i + 4 > buf.size()) continue;
      const int64_t pos = base + static_cast<int64_t>(i);
      const auto distance = static_cast<uint64_t>(pos - data_start);
      const size_t left = buf.size() - i;
      const auto found = [&](uint32_t crc, uint64_t compressed, uint64_t size, int64_t next) {
        entry.CRC32 = crc;
        entry.CompressedSize = static_cast<int64_t>(compressed);
        entry.UncompressedSize = static_cast<int64_t>(size);
        s.Seek(next, 0);
        return true;
      };
      if (IsSignature(b + i, kDescriptorSignature)) {
        // Both forms can match (a ZIP64 compressed size whose high half is zero reads as the
        // narrow size followed by a zero length): the one that a record or the file's end
        // follows decides; else the wide one when the narrow one would leave no bytes.
        const bool narrow = left >= 16 && GetU32(b + i + 8) == distance;
        const bool wide = left >= 24 && GetU64(b + i + 8) == distance;
        const auto followed = [&](size_t length) {
          return (at_end && left == length) || (left >= length + 4 && StartsRecord(b + i + length));
        };
        const bool take_wide =
            wide && (followed(24) || !narrow || (!followed(16) && GetU32(b + i + 12) == 0));
        if (take_wide) return found(GetU32(b + i + 4), distance, GetU64(b + i + 16), pos + 24);
        if (narrow) return found(GetU32(b + i + 4), distance, GetU32(b + i + 12), pos + 16);
      } else if (StartsRecord(b + i)) {
        const auto before = static_cast<size_t>(pos - data_start);
        if (before >= 12 && i >= 12 && GetU32(b + i - 8) == distance - 12) {
          return found(GetU32(b + i - 12), distance - 12, GetU32(b + i - 4), pos);
        }
        if (before >= 20 && i >= 20 && GetU64(b + i - 16) == distance - 20) {
          return found(GetU32(b + i - 20), distance - 20, GetU64(b + i - 8), pos);
        }
      }
    }
    if (at_end) return false;
    // Keep the bytes that a pattern at the next offsets may look back on or ahead to.
    const size_t keep_from = limit > kBehind ? limit - kBehind : 0;
    buf.erase(buf.begin(), buf.begin() + static_cast<ptrdiff_t>(keep_from));
    base += static_cast<int64_t>(keep_from);
    from = limit - keep_from;
  }
}

// After an entry's data whose sizes the local header gave: its descriptor, when one follows.
void SkipDescriptor(TStream& s, const TZipHeaderInfo& entry) {
  if (!entry.HasDescriptor()) return;
  uint8_t b[28] = {};
  const int32_t n = s.Read(b, sizeof b);
  s.Seek(-n, 1);
  const bool signed_descriptor = n >= 4 && IsSignature(b, kDescriptorSignature);
  const int32_t narrow = signed_descriptor ? 16 : 12;
  const int32_t wide = narrow + 8;
  const bool wide_follows =
      n >= wide + 4 && StartsRecord(b + wide) && !(n >= narrow + 4 && StartsRecord(b + narrow));
  s.Seek(wide_follows ? wide : narrow, 1);
}

}  // namespace

// Looks for "PK\3\4" from the stream's position; a byte that breaks the run is examined again
// as a first byte. While looking for the first byte, every 10240th other byte lets the
// message loop run. On success the stream stands at the signature.
bool TUnZipper::FindLocalSignature(uint32_t& idle) {
  static constexpr uint8_t kSig[4] = {0x50, 0x4B, 0x03, 0x04};
  BufferedFileStream& s = *archive_stream_;
  int matched = 0;
  uint8_t b = 0;
  while (matched < 4) {
    if (s.Read(&b, 1) != 1) return false;
    if (b == kSig[matched]) {
      ++matched;
    } else {
      matched = b == kSig[0] ? 1 : 0;
      if (matched == 0 && ++idle % 10240 == 0 && DoProcessMessages) {
        prompts_->ProcessMessages();
      }
    }
  }
  s.Seek(-4, 1);
  return true;
}

bool TUnZipper::ScanLocalHeaders() {
  local_scan_used_ = true;
  ReleaseLists();
  BufferedFileStream& s = *archive_stream_;
  s.Seek(ExtensionOf(zip_name_) == ".EXE" ? 14000 : 0, 0);
  uint32_t idle = 0;
  if (!FindLocalSignature(idle)) return false;
  entry_list_ = std::make_unique<TSortedZip>();
  const int64_t file_size = s.Size();
  TZipHeaderInfo entry;
  for (;;) {
    const int64_t at = s.Position();
    if (!entry.ReadLocalHeader(s)) {
      // The records after the entries, or else bytes that are no record: the next local
      // header may lie beyond them.
      uint8_t sig[4] = {};
      if (s.Read(sig, 4) == 4 && StartsRecord(sig)) {
        s.Seek(at, 0);
        break;
      }
      s.Seek(at + 1, 0);
      if (!FindLocalSignature(idle)) break;
      continue;
    }
    const int64_t data_start = s.Position();
    if (entry.HasDescriptor() && entry.CompressedSize == 0) {
      if (!FindDescriptor(s, data_start, entry)) {
        // Its end is unknown: it cannot be extracted, and the entries after it are found by
        // their signatures; when nothing follows, the archive ends inside it.
        entry.SizesKnown = false;
        s.Seek(data_start, 0);
        const bool more = FindLocalSignature(idle);
        entry.Truncated = !more;
        entry_list_->Add(entry);
        if (!more) break;
        continue;
      }
    } else {
      const int64_t room = file_size - data_start;
      entry.Truncated = entry.CompressedSize < 0 || entry.CompressedSize > room;
      s.Seek(data_start + (entry.Truncated ? room : entry.CompressedSize), 0);
      SkipDescriptor(s, entry);
    }
    entry_list_->Add(entry);
  }
  // A signature with no entry behind it (ten bytes that begin like a zip) is no archive.
  if (entry_list_->Count() == 0) return false;
  const int64_t records_end = s.Position();
  end_central_.ThisDisk = 0;
  current_disk_ = 0;
  end_central_.CentralDirOffset = static_cast<uint64_t>(records_end);
  end_central_.TotalEntries = static_cast<uint64_t>(entry_list_->Count());
  return true;
}
