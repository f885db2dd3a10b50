// ExtractEntry: one entry of the open archive to one file — local header, destination,
// overwrite policy, password, decoding through the 16000-byte output buffer, attributes and
// date, and the CRC verdict.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "archive/UnZipper.h"
#include "archive/decode_ahead.h"
#include "archive/helpers.h"
#include "archive/link_checks.h"
#include "archive/stored_name.h"
#include "archive/stored_path.h"
#include "decode/decoders.h"
#include "platform/file_system.h"
#include "platform/text.h"

namespace {

// The output file. A block the disk does not take (a full disk, a volume gone) ends the entry
// with an error: the buffered stream alone would drop it, and the CRC, taken over the decoded
// bytes, would then pass a truncated file.
class OutputFile : public BufferedFileStream {
 public:
  using BufferedFileStream::BufferedFileStream;
  bool FlushBuffer() override {
    if (!BufferedFileStream::FlushBuffer()) throw EWriteError("Stream write error");
    return true;
  }
};

}  // namespace

// Raw compressed bytes of the current entry: read in blocks of at most 16000, continued on
// the next disk of a set, decrypted.
class TUnZipper::EntryInput : public DecodeInput {
 public:
  explicit EntryInput(TUnZipper& zip) : zip_(zip) {}

  uint16_t Refill(uint8_t* buffer) override {
    if (zip_.DoProcessMessages) zip_.prompts_->ProcessMessages();
    TZipHeaderInfo& entry = zip_.current_entry_;
    const auto n = static_cast<int32_t>(
        std::clamp<int64_t>(entry.CompressedSize, 0, DecodeContext::kBlockSize));
    entry.CompressedSize -= n;
    zip_.ReadAcrossDisks(buffer, n);
    if (entry.Encrypted()) zip_.Decrypt(buffer, n);
    return static_cast<uint16_t>(n);
  }

 private:
  TUnZipper& zip_;
};

// Decoded blocks go to the output file (or nowhere, when testing), then the percent events.
class TUnZipper::EntryOutput : public DecodeOutput {
 public:
  EntryOutput(TUnZipper& zip, TStream* file) : zip_(zip), file_(file) {}

  void Deliver(const uint8_t* data, uint32_t n, int64_t written) override {
    if (file_ != nullptr) file_->Write(data, static_cast<int32_t>(n));
    if (zip_.kept_bytes_ != nullptr)
      zip_.kept_bytes_->append(reinterpret_cast<const char*>(data), n);
    if (zip_.TestOnly && zip_.DecodedDataSink) zip_.DecodedDataSink(data, n);
    if (zip_.link_target_) zip_.link_target_->append(reinterpret_cast<const char*>(data), n);
    if (zip_.block_written_) zip_.block_written_(written);
    zip_.ReportBlock(n, written);
  }
  void Alert(const char* text) override { zip_.prompts_->Alert("Error", text); }

 private:
  TUnZipper& zip_;
  TStream* file_;
};

void TUnZipper::BeforeQuestion() {
  ahead_.reset();
}

void TUnZipper::ReportBlock(uint32_t n, int64_t written) {
  if (OnFilePercentDone) {
    OnFilePercentDone(this, Percent64(current_entry_.UncompressedSize, written));
  }
  if (OnTotalPercentDone) {
    bytes_done_ += n;
    OnTotalPercentDone(this, Percent64(total_bytes_, bytes_done_));
  }
}

void TUnZipper::ReadAcrossDisks(uint8_t* buffer, int32_t n) {
  int32_t got = std::max(archive_stream_->Read(buffer, n), 0);
  while (got < n) {
    if (end_central_.ThisDisk == 0 || !OnGetNextDisk) {
      throw EFatalUnzipError("Premature end of file reached");
    }
    TStream* next = LoadDisk(current_disk_ + 2);
    got += std::max(next->Read(buffer + got, n - got), 0);
  }
}

std::string TUnZipper::DestinationDir() const {
  const std::string& directory = current_entry_.Directory();
  if (!RecreateDirs || directory.empty()) return dest_dir_ + "\\";
  std::string d = directory;
  if (!root_dir_.empty() && d.size() >= root_dir_.size() &&
      platform::CompareTextLocale(d.substr(0, root_dir_.size()), root_dir_) == 0) {
    d.erase(0, root_dir_.size());
  }
  if (d.empty() || (d[0] != '\\' && (d.size() < 2 || d[1] != ':'))) return dest_dir_ + "\\" + d;
  if (dest_dir_.empty()) return d;
  if (d[0] == '\\') return dest_dir_ + d;
  // A drive: "C:\Tmp\" lands in Tmp under DestDir. So does the drive-relative "C:Tmp\",
  // which would otherwise glue onto DestDir's own name (DestDir + "Tmp\", a sibling).
  return dest_dir_ + (d[2] == '\\' ? "" : "\\") + d.substr(2);
}

void TUnZipper::Skip(TSkipReason reason, int index) {
  if (OnSkippingFile) {
    OnSkippingFile(this, reason, current_entry_.Directory() + current_entry_.Filename(), index);
  }
  --files_extracted_;
}

// The bytes the archive was made with decide, and the password's text does not say which
// they were: as given (UTF-8), then as the OEM and the ANSI code page spell it.
std::vector<std::string> TUnZipper::PasswordForms() const {
  std::vector<std::string> forms{Password};
  const auto add = [&](std::string form) {
    if (std::find(forms.begin(), forms.end(), form) == forms.end())
      forms.push_back(std::move(form));
  };
  if (platform::CodePageHolds(Password, platform::kCodePageDosCyrillic)) {
    add(platform::Utf8ToCodePage(Password, platform::kCodePageDosCyrillic));
  }
  if (platform::AnsiHolds(Password)) add(platform::Utf8ToAnsi(Password));
  return forms;
}

bool TUnZipper::PasswordAccepted(int index) {
  const bool aes = current_entry_.AesEncrypted();
  const auto header_size = static_cast<int32_t>(aes ? ZipAes::SaltSize(current_entry_.AesStrength) +
                                                          ZipAes::kVerifierSize
                                                    : ZipCrypto::kHeaderSize);
  const auto check_byte = static_cast<uint8_t>(current_entry_.HasDescriptor()
                                                   ? (current_entry_.FileDateTime >> 8) & 0xFF
                                                   : current_entry_.CRC32 >> 24);
  for (;;) {
    uint8_t header[ZipAes::kMaxSaltSize + ZipAes::kVerifierSize] = {};
    archive_stream_->Read(header, header_size);
    current_entry_.CompressedSize -= header_size;
    const std::vector<std::string> forms = PasswordForms();
    for (; password_form_ < forms.size(); ++password_form_) {
      if (aes) {
        if (aes_.Start(forms[password_form_], current_entry_.AesStrength, header) &&
            AesCodeMatches()) {
          current_entry_.CompressedSize -= ZipAes::kCodeSize;
          return true;
        }
        continue;
      }
      uint8_t trial[ZipCrypto::kHeaderSize];
      std::copy(header, header + ZipCrypto::kHeaderSize, trial);
      if (keys_.DecryptHeader(forms[password_form_], trial) == check_byte) return true;
    }
    password_form_ = 0;
    if (!NewPasswordGiven(index)) return false;
    archive_stream_->Seek(-header_size, 1);
    current_entry_.CompressedSize += header_size;
  }
}

bool TUnZipper::NewPasswordGiven(int index) {
  if (!OnBadPassword) return false;
  std::string new_password = Password;
  BeforeQuestion();
  OnBadPassword(this, index, new_password);
  if (new_password == Password) return false;
  Password = new_password;
  return true;
}

// A first pass over the encrypted data, to its authentication code: a wrong password that
// passed the verifier, or data changed since it was encrypted, fails here, before a byte of
// the entry is written. The archive is then back where the data starts.
bool TUnZipper::AesCodeMatches() {
  const int64_t data_size = current_entry_.CompressedSize - static_cast<int64_t>(ZipAes::kCodeSize);
  if (data_size < 0) return false;
  const int disk = current_disk_;
  const int64_t start = archive_stream_->Seek(0, 1);
  // The input buffer is free until the entry's decoding starts.
  uint8_t* buffer = decode_context_->InputBuffer.get();
  for (int64_t left = data_size; left > 0;) {
    const auto n = static_cast<int32_t>(std::min<int64_t>(left, DecodeContext::kBlockSize));
    ReadAcrossDisks(buffer, n);
    aes_.Authenticate(buffer, static_cast<size_t>(n));
    left -= n;
  }
  uint8_t code[ZipAes::kCodeSize];
  ReadAcrossDisks(code, ZipAes::kCodeSize);
  if (current_disk_ != disk) LoadDisk(disk + 1);
  archive_stream_->Seek(start, 0);
  return aes_.CodeMatches(code);
}

void TUnZipper::Decrypt(uint8_t* buffer, int32_t n) {
  if (current_entry_.AesEncrypted()) {
    aes_.Decrypt(buffer, static_cast<size_t>(n));
  } else {
    keys_.DecryptBuffer(buffer, static_cast<size_t>(n));
  }
}

namespace {

// The file type bits of a Unix mode, and the type of a symbolic link.
constexpr uint32_t kUnixFileType = 0170000;
constexpr uint32_t kUnixLink = 0120000;
// Longer data is no link target that a system would take.
constexpr int64_t kLongestLinkTarget = 4096;

// An existing file is replaced only by a verified entry: until then the entry is written
// beside it under a name that no file has.
std::string TemporaryBeside(const std::string& path) {
  for (int n = 0;; ++n) {
    std::string candidate = path + ".~" + std::to_string(n);
    if (!platform::Files().Attributes(candidate)) return candidate;
  }
}

}  // namespace

std::optional<TSkipReason> TUnZipper::Undecodable(const TZipHeaderInfo& entry) {
  if (entry.Truncated) return srTruncated;
  if (!entry.SizesKnown) return srUnreadable;
  if ((entry.CompressionMethod == kAesMethod && !entry.AesEncrypted()) ||
      (entry.Flags & kStrongEncryptionFlag) != 0) {
    return srUnsupportedEncryption;
  }
  if (!Decodes(entry.DataMethod())) return srUnsupportedMethod;
  return std::nullopt;
}

void TUnZipper::PositionAtData(const TZipHeaderInfo& entry) {
  if (end_central_.ThisDisk != 0 && entry.DiskNumberStart != static_cast<uint32_t>(current_disk_)) {
    LoadDisk(static_cast<int>(entry.DiskNumberStart) + 1);
  }
  if (entry.LocalHeaderOffset > static_cast<uint64_t>(INT64_MAX)) {
    throw EFatalUnzipError("Premature end of file reached");
  }
  archive_stream_->Seek(static_cast<int64_t>(entry.LocalHeaderOffset), 0);
  uint8_t local[kLocalHeaderSize] = {};
  archive_stream_->Read(local, kLocalHeaderSize);
  archive_stream_->Seek(GetU16(local + 26) + GetU16(local + 28), 1);
}

// The file an entry is decoded into: the entry's path, or a temporary name beside a file that
// is there (replaced once the entry is verified); none when testing or making a link.
struct TUnZipper::EntryFile {
  std::unique_ptr<BufferedFileStream> file;
  std::string written;
  bool as_link = false;
};

void TUnZipper::ExtractEntry(int index) {
  retry_entry_ = false;
  entry_list_->CopyTo(Listed(index), current_entry_);
  const TZipHeaderInfo& entry = current_entry_;
  if (const auto reason = Refusal(entry)) {
    Skip(*reason, index);
    return;
  }
  if (!entry.IsDirectory()) PositionAtData(entry);

  const std::string dir_path = DestinationDir();
  if (!FolderReady(dir_path)) {
    Skip(srThroughLink, index);
    return;
  }
  if (entry.IsDirectory()) {
    ExtractFolder(index, dir_path);
    return;
  }

  std::string path = dir_path + entry.Filename();
  if (entry.Encrypted() && !PasswordAccepted(index)) {
    Skip(srBadPassword, index);
    return;
  }
  if (!ReplaceAllowed(index, path)) {
    Skip(srNoOverwrite, index);
    return;
  }
  // The handler may abandon the entry: asked before the file is created, so an earlier file
  // at the path keeps its contents and no empty file appears.
  bool skip = false;
  if (OnStartUnZip) OnStartUnZip(this, index, path, skip);
  if (skip) return;

  EntryFile out;
  if (const auto reason = OpenEntryFile(path, out)) {
    Skip(*reason, index);
    return;
  }
  DecodeToEntryFile(index, out);
  CrcVerdict(index, path, out.written);
}

std::optional<TSkipReason> TUnZipper::Refusal(const TZipHeaderInfo& entry) const {
  if (RefusedStoredPath(entry.Directory() + entry.Filename())) return srUnsafePath;
  // Data under no name ("", "./"): a file named after nothing cannot be made.
  if (entry.Filename().empty() && !entry.IsDirectory()) return srNoFileName;
  if (entry.IsDirectory()) return std::nullopt;
  // Only a caller that takes damaged archives gets the whole entries of one cut short; for
  // any other the archive is not whole, and stops here as it would at the cut.
  if (entry.Truncated && IncompleteZipMode != izAssumeBad) {
    throw EFatalUnzipError("Premature end of file reached");
  }
  return Undecodable(entry);
}

// The entries of a folder mostly follow each other: its checks and its making are done once
// for them all. Nothing of this pass makes a link before its end.
bool TUnZipper::FolderReady(const std::string& dir_path) {
  if (TestOnly || dir_path == folder_checked_) return true;
  const TZipHeaderInfo& entry = current_entry_;
  if (PathRunsThroughLink(dest_dir_, dir_path + entry.Filename())) return false;
  if (RecreateDirs && !entry.Directory().empty() && !platform::Files().DirExists(dir_path)) {
    platform::ForceDirectories(dir_path);
  }
  folder_checked_ = dir_path;
  return true;
}

// A folder entry is made on the way to it; its times and mode wait for the end of the pass.
void TUnZipper::ExtractFolder(int index, const std::string& dir_path) {
  if (!TestOnly && RecreateDirs && !platform::Files().DirExists(dir_path)) {
    Skip(srFileOpenError, index);
    return;
  }
  bool ignored = false;
  if (RecreateDirs && OnStartUnZip) OnStartUnZip(this, index, dir_path, ignored);
  if (!TestOnly && RecreateDirs) {
    pending_folders_.push_back(
        {index, dir_path.substr(0, dir_path.size() - 1), "", current_entry_});
  }
}

bool TUnZipper::ReplaceAllowed(int index, std::string& path) {
  if (TestOnly || OverwriteMode == Always || !platform::Files().FileExists(path)) return true;
  if (OverwriteMode == Never) return false;
  BeforeQuestion();
  bool overwrite = false;
  if (OnPromptForOverwrite) {
    OnPromptForOverwrite(this, overwrite, index, path);
  } else {
    overwrite = prompts_->ConfirmReplace("File Exists Alert",
                                         "Replace existing file " + Filename(index) + "?");
  }
  return overwrite;
}

std::optional<TSkipReason> TUnZipper::OpenEntryFile(const std::string& path, EntryFile& out) {
  const TZipHeaderInfo& entry = current_entry_;
  // A symbolic link (made on Unix, where links can be made): its target is the data.
  out.as_link = !TestOnly && entry.MadeOnUnix() &&
                (entry.UnixMode() & kUnixFileType) == kUnixLink && platform::Files().MakesLinks();
  if (out.as_link) {
    if (entry.UncompressedSize > kLongestLinkTarget) return srUnsafeLink;
    link_target_.emplace();
  }
  const bool beside = !TestOnly && !out.as_link && platform::Files().FileExists(path);
  out.written = beside ? TemporaryBeside(path) : path;
  if (TestOnly || out.as_link) return std::nullopt;
  try {
    out.file = std::make_unique<OutputFile>(out.written, platform::FileMode::Create);
  } catch (const EFCreateError&) {
    // A name the system refuses, a file where a folder must be: this entry only.
    return srFileOpenError;
  }
  return std::nullopt;
}

void TUnZipper::DecodeToEntryFile(int index, EntryFile& out) {
  const bool file_made = out.file != nullptr;
  try {
    if (!TakeDecodedAhead(index, out)) DecodeCurrentEntry(out.file.get());
  } catch (...) {
    // The archive or the disk failed under the entry: nothing of it stays.
    out.file.reset();
    if (file_made) platform::Files().Erase(out.written);
    link_target_.reset();
    throw;
  }
  out.file.reset();
}

bool TUnZipper::TakeDecodedAhead(int index, EntryFile& out) {
  DecodeAhead::Job* const ahead = ahead_ && !out.as_link ? ahead_->Take(index) : nullptr;
  if (ahead == nullptr) return false;
  // Its bytes go into the file made here (from memory), or its file takes that one's place; its
  // blocks are told as they come, as if decoded here.
  const bool file_made = out.file != nullptr;
  if (!ahead->in_memory) out.file.reset();
  int64_t told = 0;
  ahead_->Finish(*ahead, [&](int64_t written_ahead) {
    while (told < written_ahead) {
      const auto n =
          static_cast<uint32_t>(std::min<int64_t>(written_ahead - told, DecodeContext::kBlockSize));
      told += n;
      ReportBlock(n, told);
    }
  });
  if (ahead->in_memory && file_made) {
    out.file->Write(ahead->decoded.data(), static_cast<int32_t>(ahead->decoded.size()));
    out.file->FlushBuffer();
  } else if (file_made && !platform::Files().Replace(ahead->temp, out.written)) {
    throw EWriteError("Stream write error");
  }
  for (const std::string& text : ahead->alerts) prompts_->Alert("Error", text);
  decode_context_->RunningCRC = ahead->running_crc;
  decode_context_->FileBytesWritten = ahead->written;
  return true;
}

void TUnZipper::DecodeCurrentEntry(BufferedStream* file) {
  EntryInput input(*this);
  EntryOutput output(*this, file);
  decode_context_->StartEntry(&input, &output, current_entry_.CompressedSize,
                              current_entry_.UncompressedSize);
  try {
    Decode();
  } catch (const EBiggerThanUncompressed&) {
  }
  if (file != nullptr) file->FlushBuffer();
}

bool TUnZipper::DecodableAhead(const TZipHeaderInfo& entry) const {
  return !entry.IsDirectory() && !entry.Filename().empty() && !entry.Encrypted() &&
         !Undecodable(entry) && !RefusedStoredPath(entry.Directory() + entry.Filename()) &&
         !(entry.MadeOnUnix() && (entry.UnixMode() & kUnixFileType) == kUnixLink);
}

void TUnZipper::DecodeInto(const TZipHeaderInfo& entry, const std::string& to, std::string* kept,
                           const std::function<void()>& begun) {
  current_entry_.Assign(entry);
  PositionAtData(current_entry_);
  std::unique_ptr<OutputFile> file;
  if (!to.empty()) file = std::make_unique<OutputFile>(to, platform::FileMode::Create);
  kept_bytes_ = kept;
  begun();
  DecodeCurrentEntry(file.get());
}

bool TUnZipper::Decodes(uint16_t method) {
  return method <= 6 || method == 8 || method == 9 || method == 12 || method == 14;
}

void TUnZipper::Decode() {
  DecodeContext& ctx = *decode_context_;
  switch (current_entry_.DataMethod()) {
    case 0:
      CopyStored();
      break;
    case 1:
      Unshrink(ctx);
      break;
    case 2:
    case 3:
    case 4:
    case 5:
      Unreduce(ctx, current_entry_.DataMethod() - 1);
      break;
    case 6:
      Explode(ctx, current_entry_.Flags, current_entry_.CompressedSize);
      break;
    case 8:
      Inflate(ctx);
      break;
    case 9:
      Inflate(ctx, DeflateFormat::Deflate64);
      break;
    case 12:
      Bunzip2(ctx);
      break;
    case 14:
      Unlzma(ctx);
      break;
    default:
      break;  // refused before the file was made (Decodes)
  }
}

void TUnZipper::CopyStored() {
  DecodeContext& ctx = *decode_context_;
  TZipHeaderInfo& entry = current_entry_;
  while (entry.CompressedSize > 0) {
    const auto n =
        static_cast<int32_t>(std::min<int64_t>(entry.CompressedSize, DecodeContext::kBlockSize));
    ReadAcrossDisks(ctx.OutputBuffer.get(), n);
    if (entry.Encrypted()) Decrypt(ctx.OutputBuffer.get(), n);
    entry.CompressedSize -= n;
    ctx.OutputCount = static_cast<uint16_t>(n);
    ctx.FlushOutput();
  }
}

// The verified file goes in place (over an earlier one, also a read-only one), then gets its
// times and, last, its mode or attributes: a read-only file would refuse the date.
bool TUnZipper::PutInPlace(const std::string& path, const std::string& written) {
  platform::FileSystem& files = platform::Files();
  if (written != path && !files.Replace(written, path)) {
    // Windows replaces a read-only file only once it is writable; it stays as it was when
    // even then it cannot be replaced.
    const auto attributes = files.Attributes(path);
    const bool read_only = attributes && (*attributes & platform::kAttrReadOnly) != 0;
    if (!read_only || !files.SetAttributes(path, *attributes & ~platform::kAttrReadOnly) ||
        !files.Replace(written, path)) {
      if (read_only) files.SetAttributes(path, *attributes);
      files.Erase(written);
      return false;
    }
  }
  SetTimesAndMode(path, current_entry_, false);
  return true;
}

void TUnZipper::SetTimesAndMode(const std::string& path, const TZipHeaderInfo& entry, bool folder) {
  platform::FileSystem& files = platform::Files();
  if (!entry.ModifiedUnixTime || !files.SetUnixTime(path, *entry.ModifiedUnixTime)) {
    files.SetDosDateTime(path, entry.FileDateTime);
  }
  if (!RetainAttributes) return;
  // The permission bits alone: never set-user-id, set-group-id or sticky.
  if (entry.MadeOnUnix() && entry.UnixMode() != 0 &&
      files.SetUnixMode(path, entry.UnixMode() & 0777)) {
    return;
  }
  if (!folder) files.SetAttributes(path, entry.ExternalAttributes);
}

void TUnZipper::FinishLinksAndFolders() {
  platform::FileSystem& files = platform::Files();
  for (Deferred& link : pending_links_) {
    current_entry_.Assign(link.entry);
    // A link's target is stored as its name is.
    const std::string target = StoredNameToText(link.target, link.entry.Flags, "");
    if (PathRunsThroughLink(dest_dir_, link.path) ||
        !LinkStaysInside(dest_dir_, link.path, target)) {
      Skip(srUnsafeLink, link.index);
      continue;
    }
    // Made beside what is there, then put in its place.
    const bool replacing = files.Attributes(link.path).has_value();
    const std::string made = replacing ? TemporaryBeside(link.path) : link.path;
    if (!files.MakeLink(target, made) || (replacing && !files.Replace(made, link.path))) {
      if (replacing) files.Erase(made);
      Skip(srFileOpenError, link.index);
      continue;
    }
    if (OnEndUnZip) OnEndUnZip(this, link.index, link.path);
  }
  std::stable_sort(
      pending_folders_.begin(), pending_folders_.end(),
      [](const Deferred& a, const Deferred& b) { return a.path.size() > b.path.size(); });
  for (const Deferred& folder : pending_folders_) SetTimesAndMode(folder.path, folder.entry, true);
  pending_links_.clear();
  pending_folders_.clear();
}

void TUnZipper::CrcVerdict(int index, const std::string& path, const std::string& written) {
  const uint32_t crc = ~decode_context_->RunningCRC;
  // AE-2 keeps no CRC: its authentication code, checked before, vouches for the data, and the
  // size for the decoding.
  const bool verified = current_entry_.AesEncrypted() && current_entry_.AesVersion == 2
                            ? decode_context_->FileBytesWritten == current_entry_.UncompressedSize
                            : crc == current_entry_.CRC32;
  if (verified) {
    if (link_target_) {
      pending_links_.push_back({index, path, std::move(*link_target_), current_entry_});
      link_target_.reset();
      return;
    }
    if (!TestOnly && !PutInPlace(path, written)) {
      Skip(srFileOpenError, index);
      return;
    }
    if (OnEndUnZip) OnEndUnZip(this, index, path);
    return;
  }
  // Nothing of the entry stays, also while a question below waits: the program may be ended
  // there.
  if (!TestOnly && !link_target_) platform::Files().Erase(written);
  link_target_.reset();
  if (current_entry_.Encrypted()) {
    // The header check passes one wrong password in 256: the next form of it gets its turn.
    if (password_form_ + 1 < PasswordForms().size()) {
      ++password_form_;
      retry_entry_ = true;
    } else if (OnBadPassword) {
      password_form_ = 0;
      retry_entry_ = NewPasswordGiven(index);
    }
    if (!retry_entry_ && OnSkippingFile) {
      OnSkippingFile(this, srBadPassword, current_entry_.Directory() + current_entry_.Filename(),
                     index);
    }
  } else if (OnBadCRC) {
    OnBadCRC(this, crc, current_entry_.CRC32, index);
  }
  if (!retry_entry_) --files_extracted_;
}
