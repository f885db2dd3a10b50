// TUnZipper: the zip extraction component. Set ZipName, DestDir and Password, then UnZip
// extracts the selected entries and reports through the events below.
//
//   TUnZipper zip;
//   zip.SetDestDir("C:\\Target");
//   zip.SetZipName("C:\\payload.zip");
//   zip.DoAll = true;
//   int extracted = zip.UnZip();
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "archive/buffer_stream.h"
#include "archive/entry_list.h"
#include "archive/reader_prompts.h"
#include "archive/zip_records.h"
#include "decode/decode_context.h"
#include "decode/zip_aes.h"
#include "decode/zip_crypto.h"
#include "platform/exceptions.h"

RIROVERO_EXCEPTION(EBadZipFile, Exception);
RIROVERO_EXCEPTION(EIncompleteZip, Exception);
RIROVERO_EXCEPTION(EUserCanceled, Exception);

enum TUZOverwriteMode : uint8_t { Prompt, Always, Never };
enum TIncompleteZipMode : uint8_t { izAssumeMulti, izAssumeBad };
// How the archive is stored: one file, a set of removable disks (one part per disk, each
// labelled with its number), or a set of numbered files beside each other.
enum TMultiMode : uint8_t { mmSingleFile = 0, mmRemovableDisks = 1, mmNumberedFiles = 2 };
// srFileOpenError: a name the file system refuses, or an existing file that cannot be
// replaced. srUnsafePath: the stored path would leave the destination or name a device
// (archive/stored_path.h). Then: data under an empty name, an entry whose data the local-header
// scan could not delimit, an entry whose data the archive's end cuts short (found by that scan,
// when IncompleteZipMode is izAssumeBad), a compression method or an encryption that the reader
// does not decode; a symbolic link whose target leaves the destination (archive/link_checks.h), and
// a folder on the way to the entry's place that is a link.
enum TSkipReason : uint8_t {
  srBadPassword,
  srNoOverwrite,
  srFileOpenError,
  srUnsafePath,
  srNoFileName,
  srUnreadable,
  srTruncated,
  srUnsupportedMethod,
  srUnsupportedEncryption,
  srUnsafeLink,
  srThroughLink
};

class TUnZipper;

using TStartUnzipInfo =
    std::function<void(TUnZipper* sender, int num_files, int64_t total_bytes, bool& stop_now)>;
using TFilePercentDone = std::function<void(TUnZipper* sender, int percent)>;
using TTotalPercentDone = std::function<void(TUnZipper* sender, int percent)>;
using TStartUnZipEvent =
    std::function<void(TUnZipper* sender, int file_index, const std::string& fname, bool& skip)>;
using TEndUnZipEvent =
    std::function<void(TUnZipper* sender, int file_index, const std::string& fname)>;
using TPromptForOverwrite =
    std::function<void(TUnZipper* sender, bool& overwrite_it, int file_index, std::string& fname)>;
using TSkippingFile = std::function<void(TUnZipper* sender, TSkipReason reason,
                                         const std::string& fname, int file_index)>;
using TBadPassword =
    std::function<void(TUnZipper* sender, int file_index, std::string& new_password)>;
using TBadCRC =
    std::function<void(TUnZipper* sender, uint32_t calc_crc, uint32_t stored_crc, int file_index)>;
using TIncompleteZip = std::function<void(TUnZipper* sender, TIncompleteZipMode& mode)>;
using TGetNextDisk = std::function<void(TUnZipper* sender, int next_disk, std::string& fname)>;

class TUnZipper {
 public:
  static constexpr int kThisVersion = 217;

  TUnZipper();
  virtual ~TUnZipper();
  TUnZipper(const TUnZipper&) = delete;
  TUnZipper& operator=(const TUnZipper&) = delete;

  // --- published properties
  int ThisVersion() const { return kThisVersion; }
  const std::string& ZipName() const { return zip_name_; }
  virtual void SetZipName(const std::string& value);
  const std::string& DestDir() const { return dest_dir_; }
  void SetDestDir(const std::string& value);
  const std::string& RootDir() const { return root_dir_; }
  void SetRootDir(const std::string& value);
  const std::vector<std::string>& FilesList() const { return files_list_; }
  void SetFilesList(const std::vector<std::string>& patterns) { files_list_ = patterns; }

  TZipSortMode SortMode = ByNone;
  bool RecreateDirs = false;
  TUZOverwriteMode OverwriteMode = Prompt;
  bool DoAll = false;
  // izAssumeBad: an archive without its end record is searched for its entries, and one cut
  // short gives those that are whole.
  TIncompleteZipMode IncompleteZipMode = izAssumeMulti;
  bool KeepZipOpen = false;
  bool DoProcessMessages = true;
  bool RetainAttributes = true;

  virtual bool CheckDiskLabels() const { return check_disk_labels_; }
  virtual void SetCheckDiskLabels(bool value) { check_disk_labels_ = value; }
  virtual TMultiMode MultiMode() const { return multi_mode_; }
  virtual void SetMultiMode(TMultiMode value) { multi_mode_ = value; }

  // --- events (called only when assigned)
  TStartUnzipInfo OnStartUnZipInfo;
  TFilePercentDone OnFilePercentDone;
  TTotalPercentDone OnTotalPercentDone;
  TStartUnZipEvent OnStartUnZip;
  TEndUnZipEvent OnEndUnZip;
  TPromptForOverwrite OnPromptForOverwrite;
  TSkippingFile OnSkippingFile;
  TBadPassword OnBadPassword;
  TBadCRC OnBadCRC;
  TIncompleteZip OnInCompleteZip;
  TGetNextDisk OnGetNextDisk;

  // --- public
  std::string Password;
  // Decoded bytes go nowhere: every entry is decoded and judged, and no file is made.
  bool TestOnly = false;
  // With TestOnly, every decoded block is also handed here (to standard output, say).
  std::function<void(const uint8_t* data, uint32_t n)> DecodedDataSink;
  // Entries decoded at once, each on a thread of its own, ahead of their turn; everything the
  // caller sees (events, questions, files) stays in the archive's order and on its thread.
  // 1: every entry in its turn, on the caller's thread.
  int Threads = 1;
  // Smaller entries are decoded in their turn even so: handing them over costs more than
  // decoding them.
  int64_t SmallestAhead = 4096;
  // Patterns of entries never selected, matched like FilesList (when DoAll is False).
  std::vector<std::string> ExcludeList;
  // Who answers the reader's questions and notices; nullptr: nobody (every question "no").
  // The prompts must outlive the component or be replaced first.
  void SetPrompts(ReaderPrompts* prompts);

  int UnZip();
  int Count() const;
  std::string Filename(int index) const;
  std::string FullName(int index) const;
  std::string FileComment(int index);
  std::string ZipComment();
  // The directory was rebuilt from the local headers: the archive is damaged.
  bool LocalScanUsed() const { return local_scan_used_; }
  // A copy of the entry at `index` of the indexed list (for listings).
  TZipHeaderInfo Entry(int index) const;

  void DefaultGetNextDisk(TUnZipper* sender, int next_disk, std::string& fname);

  // --- directory internals used by the extraction
  void OpenZip();
  void CloseZip();
  void ClearZip();
  void ApplySortMode(TZipSortMode mode);
  TStream* LoadDisk(int number);

 private:
  class EntryInput;
  class EntryOutput;
  class DecodeAhead;

  void ReadZip();
  // The archive's file, or the parts of a split archive read as one.
  std::unique_ptr<BufferedFileStream> OpenArchive();
  // One more handle on the archive read (the file, or the parts of a split one), for reading
  // beside the component's own.
  std::unique_ptr<BufferedFileStream> AnotherHandle() const;
  // A set whose parts count their offsets each from its own start: read as one file from here.
  void JoinSplitSet();
  // What the end record and the archive's drive say of how it is stored.
  TMultiMode StoredAs() const;
  bool CentralDirectoryAt(uint64_t offset);
  void ReadCentralDirectory(bool scanned, uint64_t shift);
  void RefuseOverlaps();
  bool ScanLocalHeaders();
  bool FindLocalSignature(uint32_t& idle);
  bool DiskLabelMatches(int number) const;
  void ReleaseLists();
  // The place in EntryList of the entry at `index` of the indexed list; EListError outside it.
  int32_t CheckedIndex(int index) const;
  int32_t Listed(int index) const {
    return sorted_view_.empty() ? index : sorted_view_[static_cast<size_t>(index)];
  }
  template <typename ReadFn>
  std::string WithArchive(ReadFn read);

  int ExtractionPass();
  // One entry of the open archive to its file, step by step below.
  void ExtractEntry(int index);
  struct EntryFile;
  // Why the entry is not extracted at all, before anything is read or made.
  std::optional<TSkipReason> Refusal(const TZipHeaderInfo& entry) const;
  // The entry's folder checked (no link on the way) and made; false when a link is on the way.
  bool FolderReady(const std::string& dir_path);
  void ExtractFolder(int index, const std::string& dir_path);
  // The answer to the overwrite question, when a file is at `path` (a handler may change it).
  bool ReplaceAllowed(int index, std::string& path);
  // The file the entry is decoded into; a reason when it cannot be made.
  std::optional<TSkipReason> OpenEntryFile(const std::string& path, EntryFile& out);
  // The entry decoded into `out`; on a failure nothing of it stays.
  void DecodeToEntryFile(int index, EntryFile& out);
  // The entry decoded ahead of its turn, when it was: its file put where `out` is.
  bool TakeDecodedAhead(int index, EntryFile& out);
  static bool Decodes(uint16_t method);
  static std::optional<TSkipReason> Undecodable(const TZipHeaderInfo& entry);
  void PositionAtData(const TZipHeaderInfo& entry);
  std::string DestinationDir() const;
  std::vector<std::string> PasswordForms() const;
  bool PasswordAccepted(int index);
  // Asks OnBadPassword; true when it gave another password, which then stays in force.
  bool NewPasswordGiven(int index);
  bool AesCodeMatches();
  void Decrypt(uint8_t* buffer, int32_t n);
  void Skip(TSkipReason reason, int index);
  // The current entry decoded from the archive's position into `file` (nowhere when null).
  void DecodeCurrentEntry(BufferedStream* file);
  void Decode();
  void CopyStored();
  // A question may wait for long, and the program may be ended while it waits: nothing decoded
  // ahead is left to stay behind (the decoding ahead starts again with the next entry).
  void BeforeQuestion();
  // The percent events of a block of n bytes that brought the entry to `written`.
  void ReportBlock(uint32_t n, int64_t written);
  // Whether an entry selected may be decoded ahead of its turn, on another thread: a file of a
  // method the reader decodes, not encrypted, no link.
  bool DecodableAhead(const TZipHeaderInfo& entry) const;
  // On a decoding thread, in a component of its own: `entry` into the file `to`, or into
  // `kept` (nowhere when neither); `begun` is told when the decoding proper starts.
  void DecodeInto(const TZipHeaderInfo& entry, const std::string& to, std::string* kept,
                  const std::function<void()>& begun);
  // Reads exactly n bytes, going on to the next disk of a set; EFatalUnzipError otherwise.
  void ReadAcrossDisks(uint8_t* buffer, int32_t n);
  // `written` is where the entry was decoded to: `path`, or a temporary name beside it.
  void CrcVerdict(int index, const std::string& path, const std::string& written);
  bool PutInPlace(const std::string& path, const std::string& written);
  // Times from the extended timestamp, else the DOS time; then the Unix mode (of an entry made
  // on Unix) or the attributes.
  void SetTimesAndMode(const std::string& path, const TZipHeaderInfo& entry, bool folder);
  // After every entry: the links, then the folders' times and modes, deepest first (the
  // contents no longer change them, and a read-only folder has taken all of its files).
  void FinishLinksAndFolders();

  std::string zip_name_;
  std::string dest_dir_;
  std::string root_dir_;
  std::vector<std::string> files_list_;
  bool check_disk_labels_ = true;
  TMultiMode multi_mode_ = mmSingleFile;
  ReaderPrompts* prompts_;

  std::unique_ptr<TSortedZip> entry_list_;
  // The indexed list's order when SortMode is not ByNone: indexes into entry_list_.
  std::vector<int32_t> sorted_view_;
  TEndCentral end_central_;
  std::unique_ptr<BufferedFileStream> archive_stream_;
  uint32_t archive_date_ = 0;
  // The parts of a split archive, read as one file, and where each begins in it.
  std::vector<std::string> split_parts_;
  std::vector<int64_t> part_starts_;
  bool local_scan_used_ = false;
  int current_disk_ = 0;

  TZipHeaderInfo current_entry_;
  int files_extracted_ = 0;
  bool retry_entry_ = false;
  size_t password_form_ = 0;  // which of PasswordForms() the entry is being tried with
  int64_t total_bytes_ = 0;
  int64_t bytes_done_ = 0;
  std::unique_ptr<DecodeContext> decode_context_;
  std::string folder_checked_;          // free of links and made, in this pass
  std::unique_ptr<DecodeAhead> ahead_;  // with Threads above 1, during a pass
  bool ahead_allowed_ = false;          // in this pass
  // On a decoding thread: told of every block written, and where an entry kept in memory goes.
  std::function<void(int64_t written)> block_written_;
  std::string* kept_bytes_ = nullptr;
  // A symbolic link entry is decoded here, and made once every entry is out.
  std::optional<std::string> link_target_;
  struct Deferred {
    int index;
    std::string path;
    std::string target;  // of a link
    TZipHeaderInfo entry;
  };
  std::vector<Deferred> pending_links_;
  std::vector<Deferred> pending_folders_;
  ZipCrypto keys_;
  ZipAes aes_;
};
