// UnZip: selects the entries, announces the run and extracts them one by one.
#include <algorithm>
#include <cstdint>

#include "archive/UnZipper.h"
#include "archive/decode_ahead.h"
#include "platform/file_system.h"
#include "platform/text.h"

int TUnZipper::UnZip() {
  OpenZip();
  const int result = ExtractionPass();
  CloseZip();
  return result;
}

int TUnZipper::ExtractionPass() {
  decode_context_ = std::make_unique<DecodeContext>();
  if (!dest_dir_.empty() && !TestOnly && !platform::Files().DirExists(dest_dir_)) {
    platform::ForceDirectories(dest_dir_);
  }
  // A disk set is read in archive order, so that each disk is asked for at most once.
  const TZipSortMode saved_mode = SortMode;
  const bool switched = end_central_.ThisDisk != 0 && SortMode != ByNone;
  if (switched) ApplySortMode(ByNone);
  struct Cleanup {
    TUnZipper* zip;
    bool switched;
    TZipSortMode mode;
    ~Cleanup() {
      zip->ahead_.reset();
      zip->decode_context_.reset();
      if (switched) zip->ApplySortMode(mode);
    }
  } cleanup{this, switched, saved_mode};

  total_bytes_ = 0;
  bytes_done_ = 0;
  pending_links_.clear();
  pending_folders_.clear();
  folder_checked_.clear();
  files_extracted_ = Count();
  for (int i = 0; i < Count(); ++i) {
    TSortedZip::Record& e = (*entry_list_)[Listed(i)];
    e.Selected = DoAll;
    if (e.IsDirectory() && !RecreateDirs) {
      e.Selected = false;
      --files_extracted_;
      continue;
    }
    const std::string name = platform::AsciiLower(entry_list_->FullName(Listed(i)));
    for (const std::string& pattern : files_list_) {
      if (IsMatch(pattern, name)) {
        e.Selected = true;
        break;
      }
    }
    for (const std::string& pattern : ExcludeList) {
      if (IsMatch(pattern, name)) e.Selected = false;
    }
    if (e.Selected) {
      // A size no file can have (a damaged record) adds nothing and cannot overflow the sum.
      total_bytes_ += std::clamp<int64_t>(e.UncompressedSize, 0, INT64_MAX - total_bytes_);
    } else {
      --files_extracted_;
    }
  }

  bool stop_now = false;
  if (OnStartUnZipInfo) OnStartUnZipInfo(this, files_extracted_, total_bytes_, stop_now);
  if (files_extracted_ > 0 && !stop_now) {
    ahead_allowed_ = DecodeAhead::Allowed(*this);
    // With DoAll every entry is selected but the directories that are not recreated: they
    // would do nothing, and a refused one would count twice.
    for (int i = 0; i < Count(); ++i) {
      if (!(*entry_list_)[Listed(i)].Selected) continue;
      if (ahead_allowed_ && !ahead_) {
        ahead_ = DecodeAhead::Start(*this);
        ahead_allowed_ = ahead_ != nullptr;
      }
      if (ahead_) ahead_->Turn(i);
      password_form_ = 0;
      do {
        ExtractEntry(i);
      } while (retry_entry_);
    }
    ahead_.reset();
    FinishLinksAndFolders();
  }
  return files_extracted_;
}
