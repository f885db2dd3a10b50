// BufferedStream: an 8192-byte read-ahead / write-behind buffer over another stream, so the
// reader's byte-at-a-time scans and small record reads cost no system call.
// BufferedFileStream: the same over a file it opens and owns.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/file_system.h"
#include "platform/stream.h"

class BufferedStream : public TStream {
 public:
  static constexpr int32_t kBufferSize = 8192;

  explicit BufferedStream(TStream* source);
  ~BufferedStream() override;
  BufferedStream(const BufferedStream&) = delete;
  BufferedStream& operator=(const BufferedStream&) = delete;

  int32_t Read(void* data, int32_t count) override;
  int32_t Write(const void* data, int32_t count) override;
  int64_t Seek(int64_t offset, int origin) override;

  virtual bool FillBuffer();
  virtual bool FlushBuffer();
  virtual void PutBack(uint8_t c);

 protected:
  enum class Direction { None, Reading, Writing };

  // Writes bytes still pending; descendants that own the source call it before closing it.
  void FinishWrites();

  TStream* source_;

 private:
  int64_t BufferOffset() const;
  bool WritePending();
  // Where the source stands, asked of it only while not known: a system call per entry's
  // header costs more than the reading it serves.
  int64_t SourcePosition();

  std::unique_ptr<uint8_t[]> buffer_;
  int32_t pos_ = -1;  // -1: the buffer holds nothing for the current position
  int32_t end_ = 0;
  Direction direction_ = Direction::None;
  int64_t source_pos_ = -1;  // -1: not known
};

class BufferedFileStream : public BufferedStream {
 public:
  BufferedFileStream(const std::string& file_name, platform::FileMode mode);
  explicit BufferedFileStream(std::unique_ptr<TFileStream> file);
  ~BufferedFileStream() override;
  BufferedFileStream(const BufferedFileStream&) = delete;
  BufferedFileStream& operator=(const BufferedFileStream&) = delete;

  // The file's date and time, read through the open handle.
  uint32_t DosDateTime() { return file_->DosDateTime(); }

 private:
  // Opened before the buffer is built on it and closed after the buffer's last flush.
  struct Opened {
    std::unique_ptr<TFileStream> file;
  };
  BufferedFileStream(Opened opened);
  std::unique_ptr<TFileStream> file_;
};
