// TStream: the byte stream that buffered streams sit on. TFileStream is an open file.
#pragma once

#include <cstdint>

class TStream {
 public:
  virtual ~TStream() = default;
  // Counts of bytes actually moved; fewer than asked only at the end of data or on failure.
  virtual int32_t Read(void* data, int32_t count) = 0;
  virtual int32_t Write(const void* data, int32_t count) = 0;
  // Origin 0 from the beginning, 1 from the current position, 2 from the end.
  virtual int64_t Seek(int64_t offset, int origin) = 0;

  int64_t Position() { return Seek(0, 1); }
  int64_t Size();
};

class TFileStream : public TStream {
 public:
  // The file's last-write date and time as a DOS value (time low word, date high word).
  virtual uint32_t DosDateTime() = 0;
};
