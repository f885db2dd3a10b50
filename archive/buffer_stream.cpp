/*
 * One buffer serves either reads or writes. direction_ says which, pos_ is the caller's place in
 * it, end_ is its filled length or its write capacity, and source_pos_ caches where the source
 * stands, so the caller's position is worked out without asking the source. Turning from reading
 * to writing seeks the source back over the bytes read ahead. Turning from writing, or seeking
 * outside the buffer, writes out what is pending first.
 */
#include "archive/buffer_stream.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "archive/string_resource.h"
#include "platform/exceptions.h"

namespace {
std::string StreamMessage(uint16_t id) {
  return StringFromTable("S_STREAM", id);
}
}  // namespace

BufferedStream::BufferedStream(TStream* source)
    : source_(source), buffer_(new uint8_t[kBufferSize]()) {}

BufferedStream::~BufferedStream() {
  FinishWrites();
}

void BufferedStream::FinishWrites() {
  if (direction_ == Direction::Writing) WritePending();
}

// The caller's position minus the source's. While reading, the source stands end_ bytes past the
// buffer's start; while writing, at its start. For example, 8192 bytes read with pos_ 100 give
// -8092.
int64_t BufferedStream::BufferOffset() const {
  if (pos_ < 0) return 0;
  if (direction_ == Direction::Reading) return pos_ - end_;
  if (direction_ == Direction::Writing) return pos_;
  return 0;
}

int64_t BufferedStream::SourcePosition() {
  // Asked once with Seek(0, 1), then kept up to date by each read, write and seek; a failed read
  // or write makes it unknown again.
  if (source_pos_ < 0) source_pos_ = source_->Seek(0, 1);
  return source_pos_;
}

int32_t BufferedStream::Read(void* data, int32_t count) {
  // Pending bytes go out and the buffer starts empty, so the loop below fills it from the source.
  if (direction_ == Direction::Writing) {
    FlushBuffer();
    pos_ = end_ = 0;
  } else if (pos_ < 0) {
    pos_ = end_ = 0;
  }
  auto* out = static_cast<uint8_t*>(data);
  int32_t done = 0;
  while (count > 0) {
    if (pos_ == end_ && !FillBuffer()) break;
    const int32_t n = std::min(count, end_ - pos_);
    std::memcpy(out + done, buffer_.get() + pos_, static_cast<size_t>(n));
    pos_ += n;
    done += n;
    count -= n;
  }
  return done;
}

int32_t BufferedStream::Write(const void* data, int32_t count) {
  if (direction_ == Direction::Reading) {
    // The source stands past the bytes read ahead, so it is moved back to the caller's position
    // before any byte is written.
    source_pos_ = source_->Seek(SourcePosition() + BufferOffset(), 0);
    pos_ = -1;
    direction_ = Direction::None;
  }
  if (pos_ < 0 || direction_ != Direction::Writing) {
    pos_ = 0;
    end_ = kBufferSize;
  }
  const auto* in = static_cast<const uint8_t*>(data);
  int32_t done = 0;
  while (count > 0) {
    const int32_t n = std::min(count, end_ - pos_);
    std::memcpy(buffer_.get() + pos_, in + done, static_cast<size_t>(n));
    pos_ += n;
    done += n;
    count -= n;
    if (pos_ == end_) {
      direction_ = Direction::Writing;
      if (!FlushBuffer()) break;
      end_ = kBufferSize;
    }
  }
  if (pos_ > 0) direction_ = Direction::Writing;
  return done;
}

int64_t BufferedStream::Seek(int64_t offset, int origin) {
  const int64_t current = SourcePosition() + BufferOffset();
  int64_t target = 0;
  switch (origin) {
    case 0:
      target = offset;
      break;
    case 1:
      target = current + offset;
      break;
    case 2:
      // Origin 2 counts back from the end whatever the offset's sign, and unflushed writes past
      // the source's size count as part of the length: size 1000 with offset 22 or -22 gives 978.
      target = std::max(current, source_->Size()) - std::llabs(offset);
      break;
    default: {
      const std::string format = StreamMessage(2);
      std::string message = format;
      const auto at = format.find("%d");
      if (at != std::string::npos) message.replace(at, 2, std::to_string(origin));
      throw Exception(message);
    }
  }
  if (target == current) return target;
  // Within the bytes already read (the next entry's header behind the last one's data): no
  // system call, and no read of the same bytes again.
  if (direction_ == Direction::Reading && target >= current - pos_ &&
      target <= current + (end_ - pos_)) {
    // With pos_ 100 and end_ 8192, the window reaches from 100 bytes back to 8092 bytes ahead.
    pos_ += static_cast<int32_t>(target - current);
    return target;
  }
  if (direction_ == Direction::Writing && !FlushBuffer()) throw EStreamError(StreamMessage(1));
  source_pos_ = source_->Seek(target, 0);
  pos_ = -1;
  direction_ = Direction::None;
  return target;
}

bool BufferedStream::FillBuffer() {
  const int32_t n = source_->Read(buffer_.get(), kBufferSize);
  source_pos_ = n >= 0 && source_pos_ >= 0 ? source_pos_ + n : -1;
  pos_ = 0;
  end_ = std::max(n, 0);
  direction_ = end_ > 0 ? Direction::Reading : Direction::None;
  return end_ > 0;
}

bool BufferedStream::FlushBuffer() {
  return WritePending();
}

bool BufferedStream::WritePending() {
  const int32_t pending = std::max(pos_, 0);
  const int32_t written = source_->Write(buffer_.get(), pending);
  source_pos_ = written >= 0 && source_pos_ >= 0 ? source_pos_ + written : -1;
  const bool ok = written == pending;
  pos_ = 0;
  direction_ = Direction::None;
  return ok;
}

void BufferedStream::PutBack(uint8_t c) {
  // Overwrites the byte before pos_, so the next Read returns c; with nothing read from this
  // buffer there is no place for it.
  if (pos_ <= 0) throw EStreamError(StreamMessage(3));
  buffer_[static_cast<size_t>(--pos_)] = c;
}

BufferedFileStream::BufferedFileStream(const std::string& file_name, platform::FileMode mode)
    : BufferedFileStream(Opened{platform::Files().Open(file_name, mode)}) {}

BufferedFileStream::BufferedFileStream(std::unique_ptr<TFileStream> file)
    : BufferedFileStream(Opened{std::move(file)}) {}

BufferedFileStream::BufferedFileStream(Opened opened)
    : BufferedStream(opened.file.get()), file_(std::move(opened.file)) {}

BufferedFileStream::~BufferedFileStream() {
  // file_ is destroyed before the base destructor runs, so pending bytes must go out here; the
  // base's own FinishWrites then finds direction_ None and writes nothing.
  FinishWrites();
}
