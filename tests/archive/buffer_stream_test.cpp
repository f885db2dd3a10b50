/*
 * Drives BufferedStream over RecordingStream, a TStream in memory that logs the size of each Read
 * and Write reaching it. The tests check that the wrapper passes on whole blocks of 8192 bytes,
 * reports logical positions from Seek, and writes where the reader stands. They also check the
 * errors for a bad seek origin and for PutBack before any read.
 */
#include "archive/buffer_stream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/exceptions.h"

namespace {

// A memory stream that records every call reaching it.
class RecordingStream : public TStream {
 public:
  explicit RecordingStream(std::string initial = "") : data(std::move(initial)) {}

  int32_t Read(void* out, int32_t count) override {
    // Clips count to the bytes left after pos, so a position past the end reads 0.
    const auto n = static_cast<int32_t>(
        std::min<size_t>(static_cast<size_t>(count), data.size() - std::min(pos, data.size())));
    std::copy_n(data.data() + pos, n, static_cast<char*>(out));
    pos += static_cast<size_t>(n);
    reads.push_back(n);
    return n;
  }
  int32_t Write(const void* in, int32_t count) override {
    // A write past the end grows data and fills the gap with zero bytes.
    if (data.size() < pos + static_cast<size_t>(count))
      data.resize(pos + static_cast<size_t>(count));
    std::copy_n(static_cast<const char*>(in), count, data.data() + pos);
    pos += static_cast<size_t>(count);
    writes.push_back(count);
    return count;
  }
  int64_t Seek(int64_t offset, int origin) override {
    // Origin 0 is the start, 1 the current position, and anything else the end; the result is not
    // clamped.
    const int64_t base = origin == 0   ? 0
                         : origin == 1 ? static_cast<int64_t>(pos)
                                       : static_cast<int64_t>(data.size());
    pos = static_cast<size_t>(base + offset);
    return static_cast<int64_t>(pos);
  }

  std::string data;
  size_t pos = 0;
  std::vector<int32_t> reads;
  std::vector<int32_t> writes;
};

TEST(BufferStream, ByteReadsFillWholeBuffers) {
  RecordingStream source(std::string(20000, 'x'));
  BufferedStream s(&source);
  char c = 0;
  for (int i = 0; i < 20000; ++i) ASSERT_EQ(s.Read(&c, 1), 1);
  // 20000 bytes come as 8192 + 8192 + 3616; the read asked past the end reaches the source once
  // more and gets 0.
  EXPECT_EQ(source.reads, (std::vector<int32_t>{8192, 8192, 3616}));
  EXPECT_EQ(s.Read(&c, 1), 0);
  EXPECT_EQ(source.reads.size(), 4u);
}

TEST(BufferStream, WritesPassOnInWholeBuffers) {
  RecordingStream source;
  {
    BufferedStream s(&source);
    const std::string data(10000, 'y');
    EXPECT_EQ(s.Write(data.data(), 10000), 10000);
  }
  // 10000 = 8192 + 1808; the remainder is written when s is destroyed at the end of the block.
  EXPECT_EQ(source.writes, (std::vector<int32_t>{8192, 1808}));
  EXPECT_EQ(source.data, std::string(10000, 'y'));
}

TEST(BufferStream, SeekUsesTheLogicalPosition) {
  RecordingStream source(std::string(100, 'z'));
  BufferedStream s(&source);
  char buf[7];
  s.Read(buf, 7);
  EXPECT_EQ(s.Seek(0, 1), 7);
  // 100 - 10 = 90.
  EXPECT_EQ(s.Seek(-10, 2), 90);
  EXPECT_EQ(s.Seek(10, 2), 90);
}

TEST(BufferStream, WriteThenReadBack) {
  RecordingStream source(std::string(100, '.'));
  BufferedStream s(&source);
  char buf[5];
  s.Read(buf, 3);
  s.Write("abcde", 5);  // lands at the logical position 3
  s.Seek(0, 0);
  std::string all(10, '\0');
  s.Read(all.data(), 10);
  EXPECT_EQ(all, "...abcde..");
}

TEST(BufferStream, Errors) {
  RecordingStream source(std::string(10, 'q'));
  BufferedStream s(&source);
  try {
    s.Seek(0, 7);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Invalid seek origin (7)");
  }
  // PutBack needs a byte already read; after one read it replaces that byte, so the next Read
  // returns 'w'.
  EXPECT_THROW(s.PutBack('a'), EStreamError);
  char c = 0;
  s.Read(&c, 1);
  s.PutBack('w');
  s.Read(&c, 1);
  EXPECT_EQ(c, 'w');
}

}  // namespace
