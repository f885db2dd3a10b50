// The directory side of TUnZipper: naming the archive, reading its central directory (or
// rebuilding it from local headers), disk sets, sort orders and comments.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "archive/UnZipper.h"
#include "archive/helpers.h"
#include "archive/split_archive.h"
#include "platform/file_system.h"
#include "platform/text.h"

namespace {

std::string DirectoryOf(const std::string& path) {
  const auto cut = path.find_last_of("\\:");
  return cut == std::string::npos ? "" : path.substr(0, cut + 1);
}

std::string ThreeDigits(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%3.3d", n);
  return buf;
}

}  // namespace

void TUnZipper::SetZipName(const std::string& value) {
  if (platform::CompareTextLocale(value, zip_name_) == 0) return;
  std::string name = value;
  if (!value.empty() && value.back() == '?') {
    const std::string dir = DirectoryOf(value.substr(0, value.size() - 1));
    const auto chosen =
        prompts_->ChooseArchive({"Open a Zip File",
                                 "Zip Files (*.ZIP)|*.zip|SFX Files (*.EXE)|*.exe|Jar Files "
                                 "(*.JAR)|*.jar|All Files (*.*)|*.*",
                                 !dir.empty() && platform::Files().DirExists(dir) ? dir : "C:\\"});
    if (!chosen) throw EUserCanceled("User canceled setting zip file name.");
    name = *chosen;
  }
  zip_name_ = name;
  ReleaseLists();
  archive_date_ = 0;
  end_central_.Clear();
  archive_stream_.reset();
  split_parts_.clear();
  part_starts_.clear();
  local_scan_used_ = false;
}

void TUnZipper::ReleaseLists() {
  sorted_view_.clear();
  entry_list_.reset();
}

void TUnZipper::OpenZip() {
  if (!archive_stream_) archive_stream_ = OpenArchive();
  if (!entry_list_ || archive_stream_->DosDateTime() != archive_date_) ReadZip();
}

std::unique_ptr<BufferedFileStream> TUnZipper::OpenArchive() {
  if (split_parts_.empty()) split_parts_ = NumberedPieces(zip_name_);
  if (split_parts_.empty()) {
    return std::make_unique<BufferedFileStream>(zip_name_, platform::FileMode::ReadDenyWrite);
  }
  auto joined = std::make_unique<JoinedFile>(split_parts_);
  part_starts_ = joined->PartStarts();
  return std::make_unique<BufferedFileStream>(std::move(joined));
}

std::unique_ptr<BufferedFileStream> TUnZipper::AnotherHandle() const {
  if (split_parts_.empty()) {
    return std::make_unique<BufferedFileStream>(zip_name_, platform::FileMode::Read);
  }
  return std::make_unique<BufferedFileStream>(std::make_unique<JoinedFile>(split_parts_));
}

TMultiMode TUnZipper::StoredAs() const {
  if (end_central_.ThisDisk == 0) return mmSingleFile;
  const std::string root = platform::AsciiUpper(zip_name_.substr(0, 3));
  const bool removable = root.size() > 1 && root[1] == ':' &&
                         platform::Files().DriveType(root) == platform::kDriveRemovable;
  return removable ? mmRemovableDisks : mmNumberedFiles;
}

void TUnZipper::JoinSplitSet() {
  if (end_central_.ThisDisk == 0) return;
  if (split_parts_.empty()) {
    std::optional<std::vector<std::string>> parts;
    try {
      parts = SplitSetParts(zip_name_, end_central_.ThisDisk);
    } catch (const EFOpenError&) {
      // A set on removable disks has its parts on other disks: each is asked for in its turn.
      if (MultiMode() == mmRemovableDisks) return;
      throw;
    }
    if (!parts) return;
    split_parts_ = std::move(*parts);
    archive_stream_ = OpenArchive();
    archive_date_ = archive_stream_->DosDateTime();
    end_central_.Clear();
    if (!end_central_.FindEndCentral(*archive_stream_)) return;
  }
  // The offsets count from the start of each part when the end record's disk is the last part.
  if (end_central_.ThisDisk + 1 != part_starts_.size() ||
      end_central_.CentralDirDisk >= part_starts_.size()) {
    return;
  }
  end_central_.CentralDirOffset += static_cast<uint64_t>(part_starts_[end_central_.CentralDirDisk]);
  end_central_.ThisDisk = 0;
  end_central_.CentralDirDisk = 0;
}

void TUnZipper::CloseZip() {
  if (!KeepZipOpen) archive_stream_.reset();
}

void TUnZipper::ClearZip() {
  archive_stream_.reset();
  ReleaseLists();
  end_central_.Clear();
  local_scan_used_ = false;
  archive_date_ = 0;
  split_parts_.clear();
  part_starts_.clear();
  SetMultiMode(mmSingleFile);
  zip_name_.clear();
}

void TUnZipper::ReadZip() {
  archive_date_ = archive_stream_->DosDateTime();
  ReleaseLists();
  end_central_.Clear();
  bool scanned = false;
  const auto scan_or_fail = [this, &scanned] {
    prompts_->ShowBusy(true);
    const bool found = ScanLocalHeaders();
    prompts_->ShowBusy(false);
    if (!found) {
      ClearZip();
      throw EBadZipFile("Not a valid zip file!");
    }
    scanned = true;
  };

  // Added to every local header offset: the bytes in front of an archive whose offsets were
  // not adjusted for them.
  uint64_t shift = 0;
  if (end_central_.FindEndCentral(*archive_stream_)) {
    SetMultiMode(StoredAs());
    try {
      JoinSplitSet();
    } catch (const EFOpenError&) {
      ClearZip();
      throw;
    }
    SetMultiMode(StoredAs());
    current_disk_ = static_cast<int>(end_central_.ThisDisk);
    if (end_central_.TotalEntries > 0) {
      if (MultiMode() != mmSingleFile && end_central_.CentralDirDisk != end_central_.ThisDisk) {
        LoadDisk(static_cast<int>(end_central_.CentralDirDisk) + 1);
      }
      // Without such bytes the directory ends where the end records begin.
      const uint64_t stated = end_central_.CentralDirOffset;
      const auto end = static_cast<uint64_t>(end_central_.CentralDirEnd);
      const uint64_t size = end_central_.CentralDirSize;
      const uint64_t actual = end >= size ? end - size : 0;
      if (CentralDirectoryAt(stated)) {
        archive_stream_->Seek(static_cast<int64_t>(stated), 0);
      } else if (MultiMode() == mmSingleFile && actual != stated && CentralDirectoryAt(actual)) {
        // Bytes in front shift every offset; a stated offset beyond the directory (all ones,
        // from a writer that streamed a ZIP64 archive without its ZIP64 end record) shifts
        // nothing.
        shift = actual > stated ? actual - stated : 0;
        archive_stream_->Seek(static_cast<int64_t>(actual), 0);
      } else {
        scan_or_fail();
      }
    }
  } else {
    if (OnInCompleteZip) OnInCompleteZip(this, IncompleteZipMode);
    if (IncompleteZipMode == izAssumeMulti) {
      ClearZip();
      throw EIncompleteZip("Incomplete Zip File");
    }
    scan_or_fail();
  }

  if (!scanned) entry_list_ = std::make_unique<TSortedZip>();
  try {
    ReadCentralDirectory(scanned, shift);
  } catch (const std::bad_alloc&) {
    const uint64_t entries = end_central_.TotalEntries;
    ClearZip();
    throw EOutOfResources("Not enough memory for the directory of " + std::to_string(entries) +
                          " entries");
  }
  RefuseOverlaps();
  if (end_central_.ThisDisk > 0 && end_central_.ZipCommentLength > 0) {
    if (static_cast<int>(end_central_.ThisDisk) != current_disk_) {
      LoadDisk(static_cast<int>(end_central_.ThisDisk) + 1);
    }
    ZipComment();
  }
  current_disk_ = static_cast<int>(end_central_.ThisDisk);
  ApplySortMode(SortMode);
}

bool TUnZipper::CentralDirectoryAt(uint64_t offset) {
  if (offset > static_cast<uint64_t>(INT64_MAX)) return false;
  archive_stream_->Seek(static_cast<int64_t>(offset), 0);
  uint8_t sig[4] = {};
  return archive_stream_->Read(sig, 4) == 4 && GetU32(sig) == kCentralSignature;
}

void TUnZipper::ReadCentralDirectory(bool scanned, uint64_t shift) {
  const bool continue_on_next_disk = !scanned && MultiMode() != mmSingleFile;
  const auto next_disk = [this]() -> TStream* { return LoadDisk(current_disk_ + 2); };
  // Memory stays proportional to the records in the file: room for no more than the directory's
  // bytes can hold, each record read from bytes of the file that no other record reads, and a
  // count that the records do not back ends at the second that cannot be read (the two would
  // be at one place).
  const uint64_t fit =
      static_cast<uint64_t>(std::max<int64_t>(archive_stream_->Size(), 0)) / kCentralHeaderSize;
  if (!scanned) entry_list_->Reserve(static_cast<size_t>(std::min(end_central_.TotalEntries, fit)));
  TZipHeaderInfo entry;
  bool unread = false;
  for (uint64_t i = 0; i < end_central_.TotalEntries; ++i) {
    TStream* stream = archive_stream_.get();
    entry.Clear();
    const bool read = entry.ReadCentralHeader(
        stream, continue_on_next_disk ? std::function<TStream*()>(next_disk) : nullptr);
    if (entry.DiskNumberStart < part_starts_.size()) {
      entry.LocalHeaderOffset += static_cast<uint64_t>(part_starts_[entry.DiskNumberStart]);
      entry.DiskNumberStart = 0;
    }
    entry.LocalHeaderOffset += shift;
    if (!scanned) {
      if (!read && std::exchange(unread, true)) throw EListError("Duplicate Object index");
      entry_list_->Add(entry);
      if (end_central_.ThisDisk > 0 && entry.HasComment()) FileComment(entry_list_->Count() - 1);
    } else if (read) {
      const int32_t at = entry_list_->Find(entry.DiskNumberStart, entry.LocalHeaderOffset);
      if (at >= 0) entry_list_->Update(at, entry);
    }
  }
  if (!scanned) entry_list_->OrderByPlace();
}

// In archive order, an entry whose local header and data reach the next one's local header
// overlaps it: such archives make a few bytes decode into many files of the same data.
void TUnZipper::RefuseOverlaps() {
  const TSortedZip& list = *entry_list_;
  for (int32_t i = 1; i < list.Count(); ++i) {
    if (list[i - 1].DiskNumberStart == list[i].DiskNumberStart &&
        list[i - 1].EarliestEnd() > list[i].LocalHeaderOffset) {
      const std::string message = "Entries overlap: \"" + list.FullName(i - 1) + "\" runs into \"" +
                                  list.FullName(i) + "\"";
      ClearZip();
      throw EBadZipFile(message);
    }
  }
}

bool TUnZipper::DiskLabelMatches(int number) const {
  if (MultiMode() != mmRemovableDisks) return true;
  std::string label = VolumeLabel(platform::AsciiUpper(zip_name_.substr(0, 3)));
  if (label.size() > 11) label.resize(11);
  const std::string suffix = ThreeDigits(number);
  return label.size() >= suffix.size() && label.compare(label.size() - 3, 3, suffix) == 0;
}

TStream* TUnZipper::LoadDisk(int number) {
  archive_stream_.reset();
  std::string name = zip_name_;
  for (;;) {
    OnGetNextDisk(this, number, name);
    if (CheckDiskLabels() && !name.empty() && !DiskLabelMatches(number)) continue;
    if (name.empty()) throw EUserCanceled("User canceled loading new disk.");
    if (platform::Files().FileExists(name)) break;
  }
  archive_stream_ = std::make_unique<BufferedFileStream>(name, platform::FileMode::Read);
  current_disk_ = number - 1;
  archive_date_ = archive_stream_->DosDateTime();
  zip_name_ = name;
  return archive_stream_.get();
}

void TUnZipper::DefaultGetNextDisk(TUnZipper*, int next_disk, std::string& fname) {
  if (MultiMode() == mmRemovableDisks) {
    prompts_->ShowBusy(false);
    if (!prompts_->ConfirmDiskInserted("Please insert disk " + std::to_string(next_disk) +
                                       " of the multi-disk set.")) {
      fname.clear();
    }
    prompts_->ShowBusy(true);
  } else {
    const auto dot = fname.find_last_of(".\\:");
    const std::string stem =
        dot != std::string::npos && fname[dot] == '.' ? fname.substr(0, dot) : fname;
    fname = stem + "." + ThreeDigits(next_disk);
    // Asked again, this handler would name the same file: a missing disk ends the load here
    // instead of sending LoadDisk round for ever (an archive that only claims to be a set).
    if (!platform::Files().FileExists(fname)) {
      throw EFOpenError("Cannot open file \"" + fname + "\"");
    }
  }
}

void TUnZipper::ApplySortMode(TZipSortMode mode) {
  sorted_view_.clear();
  if (mode != ByNone && entry_list_) sorted_view_ = entry_list_->Ordered(mode);
  SortMode = mode;
}

int TUnZipper::Count() const {
  return entry_list_ ? entry_list_->Count() : 0;
}

int32_t TUnZipper::CheckedIndex(int index) const {
  if (index < 0 || index >= Count()) {
    throw EListError("Index " + std::to_string(index) + " is out of range");
  }
  return Listed(index);
}

TZipHeaderInfo TUnZipper::Entry(int index) const {
  return entry_list_->Entry(CheckedIndex(index));
}

std::string TUnZipper::Filename(int index) const {
  return entry_list_->Filename(CheckedIndex(index));
}

std::string TUnZipper::FullName(int index) const {
  return entry_list_->FullName(CheckedIndex(index));
}

namespace {
// Reads `length` bytes at the stream's position; fewer when the file ends first.
std::string ReadText(TStream& stream, size_t length) {
  std::string text(length, '\0');
  const int32_t n = stream.Read(text.data(), static_cast<int32_t>(length));
  text.resize(static_cast<size_t>(std::max(n, 0)));
  return text;
}
}  // namespace

// Comments are read on demand. While the archive is open (the directory is being read, or
// KeepZipOpen holds it) the open stream serves and stays where it was.
template <typename ReadFn>
std::string TUnZipper::WithArchive(ReadFn read) {
  const bool was_open = archive_stream_ != nullptr;
  struct Closer {
    TUnZipper* zip;
    bool keep;
    ~Closer() {
      if (!keep) zip->CloseZip();
    }
  } closer{this, was_open};
  if (!was_open) OpenZip();
  const int64_t resume = archive_stream_->Position();
  std::string text = read(*archive_stream_);
  archive_stream_->Seek(resume, 0);
  return text;
}

std::string TUnZipper::FileComment(int index) {
  const int32_t at = CheckedIndex(index);
  const TSortedZip::Record& entry = (*entry_list_)[at];
  if (!entry.HasComment()) return "";
  if (const std::string* kept = entry_list_->Comment(at)) return *kept;
  const int64_t header_at = entry.CentralHeaderOffset;
  std::string comment = WithArchive([header_at](TStream& s) {
    s.Seek(header_at, 0);
    uint8_t h[kCentralHeaderSize];
    if (s.Read(h, kCentralHeaderSize) != kCentralHeaderSize) return std::string();
    s.Seek(GetU16(h + 28) + GetU16(h + 30), 1);
    return ReadText(s, GetU16(h + 32));
  });
  entry_list_->KeepComment(at, comment);
  return comment;
}

std::string TUnZipper::ZipComment() {
  if (end_central_.ZipCommentLength == 0) return "";
  if (!end_central_.ZipComment) {
    end_central_.ZipComment = WithArchive([this](TStream& s) {
      s.Seek(end_central_.ZipCommentPos, 0);
      return ReadText(s, end_central_.ZipCommentLength);
    });
  }
  return *end_central_.ZipComment;
}
