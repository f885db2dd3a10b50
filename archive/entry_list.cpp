/*
 * Stores the archive's entries compactly: each Record holds fixed fields and a slice (name_at,
 * name_size) of one shared names_ string, and comments live in comments_, keyed by record index.
 * Entries are added as read, then OrderByPlace sorts them by disk and local-header offset, which
 * Find's binary search and Update's kept place rely on. CopyTo and Entry rebuild a full
 * TZipHeaderInfo from a record. Ordered gives the index order of a sort mode without moving the
 * records.
 */
#include "archive/entry_list.h"

#include <algorithm>
#include <new>
#include <numeric>

#include "archive/helpers.h"
#include "platform/dos_time.h"
#include "platform/exceptions.h"
#include "platform/text.h"

uint64_t TSortedZip::Record::EarliestEnd() const {
  // A negative compressed size is unknown, so no end is known and the result is UINT64_MAX.
  if (CompressedSize < 0) return UINT64_MAX;
  const uint64_t length = static_cast<uint64_t>(CompressedSize) + kLocalHeaderSize;
  // Saturates instead of wrapping: offset 100 with 50 compressed bytes gives 150 +
  // kLocalHeaderSize.
  return LocalHeaderOffset > UINT64_MAX - length ? UINT64_MAX : LocalHeaderOffset + length;
}

std::string_view TSortedZip::StoredPath(int32_t index) const {
  const Record& r = (*this)[index];
  // The view points into names_ and is invalidated by the next Add or Update, either of which may
  // reallocate it.
  return std::string_view(names_).substr(r.name_at, r.name_size);
}

std::string TSortedZip::Filename(int32_t index) const {
  return std::string(StoredPath(index).substr((*this)[index].directory_size));
}

std::string TSortedZip::FullName(int32_t index) const {
  const std::string_view stored = StoredPath(index);
  const size_t split = (*this)[index].directory_size;
  // A directory part that ends in ":" gets its "\", as TZipHeaderInfo::Directory has it.
  if (split == 0 || stored[split - 1] != ':') return std::string(stored);
  std::string full;
  full.reserve(stored.size() + 1);
  full.append(stored.substr(0, split)).append(1, '\\').append(stored.substr(split));
  return full;
}

void TSortedZip::CopyTo(int32_t index, TZipHeaderInfo& into) const {
  const Record& r = (*this)[index];
  // Cleared first, so fields the record lacks, such as ModifiedUnixTime when HasUnixTime is false,
  // keep their cleared values.
  into.Clear();
  into.VersionMadeBy = r.VersionMadeBy;
  into.Flags = r.Flags;
  into.CompressionMethod = r.CompressionMethod;
  into.FileDateTime = r.FileDateTime;
  into.CRC32 = r.CRC32;
  into.CompressedSize = r.CompressedSize;
  into.UncompressedSize = r.UncompressedSize;
  into.FileCommentLength = r.FileCommentLength;
  into.DiskNumberStart = r.DiskNumberStart;
  into.ExternalAttributes = r.ExternalAttributes;
  into.LocalHeaderOffset = r.LocalHeaderOffset;
  into.CentralHeaderOffset = r.CentralHeaderOffset;
  if (const std::string* comment = Comment(index)) into.FileComment = *comment;
  into.Selected = r.Selected;
  into.SizesKnown = r.SizesKnown;
  into.Truncated = r.Truncated;
  if (r.HasUnixTime) into.ModifiedUnixTime = r.ModifiedUnixTime;
  into.AesVersion = r.AesVersion;
  into.AesStrength = r.AesStrength;
  into.AesMethod = r.AesMethod;
  into.SetStoredPath(StoredPath(index));
}

TZipHeaderInfo TSortedZip::Entry(int32_t index) const {
  TZipHeaderInfo entry;
  CopyTo(index, entry);
  return entry;
}

TSortedZip::Record TSortedZip::MakeRecord(const TZipHeaderInfo& entry) {
  const std::string stored = entry.StoredPath();
  // name_at is 32 bits, so a names_ that would pass UINT32_MAX bytes is refused as out of memory.
  if (names_.size() + stored.size() > UINT32_MAX) throw std::bad_alloc();
  Record r{};
  r.LocalHeaderOffset = entry.LocalHeaderOffset;
  r.CompressedSize = entry.CompressedSize;
  r.UncompressedSize = entry.UncompressedSize;
  r.CentralHeaderOffset = entry.CentralHeaderOffset;
  r.HasUnixTime = entry.ModifiedUnixTime.has_value();
  r.ModifiedUnixTime = entry.ModifiedUnixTime.value_or(0);
  r.DiskNumberStart = entry.DiskNumberStart;
  r.FileDateTime = entry.FileDateTime;
  r.CRC32 = entry.CRC32;
  r.ExternalAttributes = entry.ExternalAttributes;
  r.name_at = static_cast<uint32_t>(names_.size());
  r.name_size = static_cast<uint16_t>(stored.size());
  // directory_size is what precedes Filename() in the stored path, so Filename(index) returns its
  // tail.
  r.directory_size = static_cast<uint16_t>(stored.size() - entry.Filename().size());
  r.VersionMadeBy = entry.VersionMadeBy;
  r.Flags = entry.Flags;
  r.CompressionMethod = entry.CompressionMethod;
  r.FileCommentLength = entry.FileCommentLength;
  r.AesMethod = entry.AesMethod;
  r.AesVersion = static_cast<uint8_t>(entry.AesVersion);
  r.AesStrength = entry.AesStrength;
  r.Selected = entry.Selected;
  r.SizesKnown = entry.SizesKnown;
  r.Truncated = entry.Truncated;
  names_ += stored;
  return r;
}

void TSortedZip::Add(const TZipHeaderInfo& entry) {
  records_.push_back(MakeRecord(entry));
}

namespace {
bool PlaceBefore(const TSortedZip::Record& a, const TSortedZip::Record& b) {
  if (a.DiskNumberStart != b.DiskNumberStart) return a.DiskNumberStart < b.DiskNumberStart;
  return a.LocalHeaderOffset < b.LocalHeaderOffset;
}
}  // namespace

void TSortedZip::OrderByPlace() {
  // Writers put the directory in archive order: then this is one look at each pair.
  if (!std::is_sorted(records_.begin(), records_.end(), PlaceBefore)) {
    // Sorts a permutation, stable so equal places keep their order, then rebuilds records_.
    // comments_ is keyed by index, so it is rekeyed to the new places: for records at offsets 500
    // and 0, the two swap and the comment of index 1 moves to index 0.
    std::vector<int32_t> order(records_.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [this](int32_t a, int32_t b) { return PlaceBefore((*this)[a], (*this)[b]); });
    std::vector<Record> sorted;
    sorted.reserve(records_.size());
    std::unordered_map<int32_t, std::string> comments;
    for (size_t i = 0; i < order.size(); ++i) {
      sorted.push_back((*this)[order[i]]);
      const auto comment = comments_.find(order[i]);
      if (comment != comments_.end()) comments[static_cast<int32_t>(i)] = comment->second;
    }
    records_ = std::move(sorted);
    comments_ = std::move(comments);
  }
  const auto same_place = [](const Record& a, const Record& b) {
    return !PlaceBefore(a, b) && !PlaceBefore(b, a);
  };
  // After sorting, equal places are adjacent; two entries at the same disk and offset make the
  // list fail with EListError.
  if (std::adjacent_find(records_.begin(), records_.end(), same_place) != records_.end()) {
    throw EListError("Duplicate Object index");
  }
}

int32_t TSortedZip::Find(uint32_t disk, uint64_t offset) const {
  Record key{};
  key.DiskNumberStart = disk;
  key.LocalHeaderOffset = offset;
  // Binary search, valid only once OrderByPlace has sorted the records; returns -1 when no entry
  // starts there.
  const auto at = std::lower_bound(records_.begin(), records_.end(), key, PlaceBefore);
  if (at == records_.end() || PlaceBefore(key, *at)) return -1;
  return static_cast<int32_t>(at - records_.begin());
}

void TSortedZip::Update(int32_t index, const TZipHeaderInfo& entry) {
  const Record kept = (*this)[index];
  Record r = MakeRecord(entry);
  // The place and Truncated are kept from the old record, so the order Find needs still holds; the
  // entry's comment is dropped from comments_.
  r.LocalHeaderOffset = kept.LocalHeaderOffset;
  r.DiskNumberStart = kept.DiskNumberStart;
  r.Truncated = kept.Truncated;
  (*this)[index] = r;
  comments_.erase(index);
}

const std::string* TSortedZip::Comment(int32_t index) const {
  const auto found = comments_.find(index);
  // The pointer stays valid until that comment is erased or comments_ is replaced by OrderByPlace.
  return found == comments_.end() ? nullptr : &found->second;
}

namespace {
double DateValue(uint32_t dos) {
  const auto t = platform::DosToUnixTime(dos);
  // A DOS time that yields no Unix time counts as 0 and is ordered by that value.
  return t ? static_cast<double>(*t) : 0.0;
}
}  // namespace

// The order in which each entry, added in archive order, would be inserted before the first
// whose key compares at or after its own: by name, directory or file name ascending with the
// later of equal names first; newest first; largest first; highest compression percentage
// first with the later of equal ones first. Entries equal by date or size keep archive order.
std::vector<int32_t> TSortedZip::Ordered(TZipSortMode mode) const {
  std::vector<int32_t> order(records_.size());
  std::iota(order.begin(), order.end(), 0);
  const auto sort = [&order](auto before) { std::stable_sort(order.begin(), order.end(), before); };
  const auto by_text = [&](auto text_of) {
    std::vector<std::string> keys(records_.size());
    for (int32_t i = 0; i < Count(); ++i) keys[static_cast<size_t>(i)] = text_of(i);
    // Reversed before the stable sort, so equal keys come out with the later entry first: names a,
    // b, a at 0, 1, 2 give the order 2, 0, 1.
    std::reverse(order.begin(), order.end());
    sort([&keys](int32_t a, int32_t b) {
      return platform::CompareTextAscii(keys[static_cast<size_t>(a)],
                                        keys[static_cast<size_t>(b)]) < 0;
    });
  };
  const auto& r = records_;
  switch (mode) {
    case ByName:
      by_text([this](int32_t i) { return FullName(i); });
      break;
    case ByFileName:
      by_text([this](int32_t i) { return Filename(i); });
      break;
    case ByDirectoryName:
      by_text([this](int32_t i) {
        const std::string full = FullName(i);
        // FullName may be one longer than the stored path (the added "\"), and removing the file
        // name's length keeps that "\": "a:b" gives "a:\".
        return full.substr(0, full.size() - (*this)[i].name_size + (*this)[i].directory_size);
      });
      break;
    case ByDate:
      // Descending and stable, so equal dates keep archive order.
      sort([&r](int32_t a, int32_t b) {
        return DateValue(r[static_cast<size_t>(a)].FileDateTime) >
               DateValue(r[static_cast<size_t>(b)].FileDateTime);
      });
      break;
    case ByCompressedSize:
      sort([&r](int32_t a, int32_t b) {
        // Descending, so an unknown (negative) compressed size sorts last.
        return r[static_cast<size_t>(a)].CompressedSize > r[static_cast<size_t>(b)].CompressedSize;
      });
      break;
    case ByUnCompressedSize:
      sort([&r](int32_t a, int32_t b) {
        return r[static_cast<size_t>(a)].UncompressedSize >
               r[static_cast<size_t>(b)].UncompressedSize;
      });
      break;
    case ByRate: {
      const auto rate = [&r](int32_t i) {
        return Percent64(r[static_cast<size_t>(i)].UncompressedSize,
                         r[static_cast<size_t>(i)].CompressedSize);
      };
      // Reversed as for names, so equal rates come out with the later entry first.
      std::reverse(order.begin(), order.end());
      sort([&rate](int32_t a, int32_t b) { return rate(a) > rate(b); });
      break;
    }
    case ByNone:
      break;
  }
  return order;
}
