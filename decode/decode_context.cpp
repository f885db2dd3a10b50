/*
 * Sets up DecodeContext's buffers, resets it for each entry, refills its input and carries decoded
 * bytes to DecodeOutput. Every output path ends in WriteBlock, which checks the size against
 * UncompressedSize, advances RunningCRC and delivers. Bytes reach it either straight from a
 * window, when OutputBuffer is empty and a whole block is ready, or gathered in OutputBuffer
 * first.
 */
#include "decode/decode_context.h"

#include <algorithm>
#include <cstring>

DecodeContext::DecodeContext()
    : SlideBuffer(new uint8_t[kSlideSize]()),
      InputBuffer(new uint8_t[kBlockSize + 1]()),
      OutputBuffer(new uint8_t[kBlockSize + 1]()) {}

void DecodeContext::StartEntry(DecodeInput* in, DecodeOutput* out, int64_t compressed_size,
                               int64_t uncompressed_size) {
  input_ = in;
  output_ = out;
  FileBytesWritten = 0;
  InputCount = 0;
  InputPos = 0;
  OutputCount = 0;
  OutputPos = 0;
  RunningCRC = 0xFFFFFFFF;
  CompressedLeft = compressed_size;
  UncompressedSize = uncompressed_size;
}

bool DecodeContext::RefillInput() {
  InputCount = input_->Refill(InputBuffer.get());
  InputPos = 0;
  // An empty refill means the entry has no more bytes, and NextByte then reports failure.
  return InputCount != 0;
}

void DecodeContext::FlushWindow(const uint8_t* from, uint32_t n) {
  while (n > 0) {
    // A whole block needs no stop in OutputBuffer: it goes on from where it lies.
    if (OutputCount == 0 && n >= kBlockSize) {
      WriteBlock(from, kBlockSize);
      from += kBlockSize;
      n -= kBlockSize;
      continue;
    }
    // Example: OutputCount 15000 and n 3000 copy 1000 bytes and flush; the other 2000 bytes start
    // a new block.
    const uint32_t m = std::min<uint32_t>(n, kBlockSize - OutputCount);
    std::memcpy(OutputBuffer.get() + OutputPos, from, m);
    from += m;
    n -= m;
    OutputPos += m;
    OutputCount = static_cast<uint16_t>(OutputCount + m);
    if (OutputCount == kBlockSize) FlushOutput();
  }
}

void DecodeContext::FlushOutput() {
  if (OutputCount == 0) return;
  const uint32_t n = OutputCount;
  // The counters are cleared before WriteBlock, so OutputBuffer is already empty if the size check
  // throws.
  OutputCount = 0;
  OutputPos = 0;
  WriteBlock(OutputBuffer.get(), n);
}

void DecodeContext::WriteBlock(const uint8_t* data, uint32_t n) {
  if (FileBytesWritten + n > UncompressedSize) {
    throw EBiggerThanUncompressed("File is larger than uncompressed size!");
  }
  RunningCRC = crc32::Update(RunningCRC, data, n);
  FileBytesWritten += n;
  output_->Deliver(data, n, FileBytesWritten);
}
