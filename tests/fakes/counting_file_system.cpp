/*
 * Forwards every file system call to the wrapped one and counts the work on one counter. Each call
 * adds one, a listing adds one plus the number of entries it returns, and each read, write, seek
 * or time query on a stream opened through it adds one. Those streams keep a reference to the
 * counter, so the CountingFileSystem must outlive every stream it hands out. Results and
 * exceptions from the wrapped file system pass through unchanged.
 */
#include "tests/fakes/counting_file_system.h"

namespace fakes {

namespace {

// Wraps an opened stream and adds to the owner's counter before each forwarded call.
class CountingStream : public TFileStream {
 public:
  CountingStream(std::unique_ptr<TFileStream> file, uint64_t& operations)
      : file_(std::move(file)), operations_(operations) {}

  int32_t Read(void* data, int32_t count) override {
    ++operations_;
    return file_->Read(data, count);
  }
  int32_t Write(const void* data, int32_t count) override {
    ++operations_;
    return file_->Write(data, count);
  }
  int64_t Seek(int64_t offset, int origin) override {
    ++operations_;
    return file_->Seek(offset, origin);
  }
  uint32_t DosDateTime() override {
    ++operations_;
    return file_->DosDateTime();
  }

 private:
  std::unique_ptr<TFileStream> file_;
  // This is a reference to CountingFileSystem::operations_ and is not a copy of it.
  uint64_t& operations_;
};

}  // namespace

std::unique_ptr<TFileStream> CountingFileSystem::Open(const std::string& path,
                                                      platform::FileMode mode) {
  // The open is counted before the wrapped Open runs, so an open that throws still adds one.
  ++operations_;
  return std::make_unique<CountingStream>(disk_.Open(path, mode), operations_);
}

bool CountingFileSystem::FileExists(const std::string& path) {
  ++operations_;
  return disk_.FileExists(path);
}

bool CountingFileSystem::DirExists(const std::string& path) {
  ++operations_;
  return disk_.DirExists(path);
}

bool CountingFileSystem::MakeDir(const std::string& path) {
  ++operations_;
  return disk_.MakeDir(path);
}

bool CountingFileSystem::RemoveDir(const std::string& path) {
  ++operations_;
  return disk_.RemoveDir(path);
}

bool CountingFileSystem::Erase(const std::string& path) {
  ++operations_;
  return disk_.Erase(path);
}

bool CountingFileSystem::Rename(const std::string& from, const std::string& to) {
  ++operations_;
  return disk_.Rename(from, to);
}

bool CountingFileSystem::Replace(const std::string& from, const std::string& to) {
  ++operations_;
  return disk_.Replace(from, to);
}

bool CountingFileSystem::Copy(const std::string& from, const std::string& to, bool fail_if_exists) {
  ++operations_;
  return disk_.Copy(from, to, fail_if_exists);
}

std::optional<uint32_t> CountingFileSystem::Attributes(const std::string& path) {
  ++operations_;
  return disk_.Attributes(path);
}

bool CountingFileSystem::SetAttributes(const std::string& path, uint32_t attributes) {
  ++operations_;
  return disk_.SetAttributes(path, attributes);
}

bool CountingFileSystem::SetDosDateTime(const std::string& path, uint32_t dos_date_time) {
  ++operations_;
  return disk_.SetDosDateTime(path, dos_date_time);
}

std::optional<uint32_t> CountingFileSystem::DosDateTime(const std::string& path) {
  ++operations_;
  return disk_.DosDateTime(path);
}

std::optional<int64_t> CountingFileSystem::FileSize(const std::string& path) {
  ++operations_;
  return disk_.FileSize(path);
}

std::vector<platform::DirEntry> CountingFileSystem::List(const std::string& dir) {
  // The listing is taken first so that its size is known: 3 entries add 4.
  std::vector<platform::DirEntry> entries = disk_.List(dir);
  // A listing costs as much as it returns.
  operations_ += 1 + entries.size();
  return entries;
}

unsigned CountingFileSystem::DriveType(const std::string& root) {
  ++operations_;
  return disk_.DriveType(root);
}

std::string CountingFileSystem::VolumeLabel(const std::string& root) {
  ++operations_;
  return disk_.VolumeLabel(root);
}

std::string CountingFileSystem::CurrentDir() {
  ++operations_;
  return disk_.CurrentDir();
}

std::string CountingFileSystem::CanonicalPath(const std::string& path) {
  ++operations_;
  return disk_.CanonicalPath(path);
}

std::optional<uint64_t> CountingFileSystem::FreeBytes(const std::string& path) {
  ++operations_;
  return disk_.FreeBytes(path);
}

std::unique_ptr<platform::MachineLock> CountingFileSystem::TakeMachineLock(
    const std::string& name) {
  ++operations_;
  return disk_.TakeMachineLock(name);
}

}  // namespace fakes
