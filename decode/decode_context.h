// DecodeContext: the work buffers and counters that every decoder of one UnZip call
// shares, with the byte reader, the two bit readers and the output routines.
//
// Decoders see the archive only through DecodeInput (raw compressed bytes of the current
// entry, already decrypted, in blocks of at most 16000) and the file only through
// DecodeOutput (blocks of at most 16000 decoded bytes). That keeps them testable and
// fuzzable on memory alone.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>

#include "decode/crc32.h"
#include "decode/unzip_errors.h"

class DecodeInput {
 public:
  virtual ~DecodeInput() = default;
  // Fills `buffer` with the next block of the entry's compressed bytes (at most kBlockSize)
  // and returns how many arrived; 0 when the entry has no more. May throw (a truncated
  // archive raises EFatalUnzipError).
  virtual uint16_t Refill(uint8_t* buffer) = 0;
};

class DecodeOutput {
 public:
  virtual ~DecodeOutput() = default;
  // A verified-size block of decoded bytes: written out, then progress is reported.
  // `written` counts the entry's bytes including this block.
  virtual void Deliver(const uint8_t* data, uint32_t n, int64_t written) = 0;
  // A decoder's own error box (caption "Error", an OK button); decoding goes on after it.
  virtual void Alert(const char* /*text*/) {}
};

struct DecodeContext {
  static constexpr uint32_t kSlideSize = 32780;
  static constexpr uint32_t kBlockSize = 16000;
  static constexpr uint32_t kWindowSize = 32768;

  // Zero-filled when created: no output can ever carry memory that was never written.
  DecodeContext();

  // Per-entry reset: counters, bit state and CRC; the window keeps its bytes.
  void StartEntry(DecodeInput* in, DecodeOutput* out, int64_t compressed_size,
                  int64_t uncompressed_size);

  // NextByte: the next compressed byte into `c`; false when the entry has none left.
  bool NextByte(uint16_t& c) {
    if (CompressedLeft <= 0) return false;
    --CompressedLeft;
    if (InputCount == 0 && !RefillInput()) return false;
    c = InputBuffer[InputPos++];
    --InputCount;
    return true;
  }

  // Direct access for fast decoders: the bytes NextByte would deliver next without a
  // refill, and TakeInput(n) to count n of them delivered as n NextByte calls would.
  const uint8_t* InputNext() const { return InputBuffer.get() + InputPos; }
  uint32_t InputAvailable() const {
    return CompressedLeft <= 0
               ? 0
               : static_cast<uint32_t>(std::min<int64_t>(InputCount, CompressedLeft));
  }
  void TakeInput(uint32_t n) {
    if (n == 0) return;
    InputPos += n;
    InputCount = static_cast<uint16_t>(InputCount - n);
    CompressedLeft -= n;
    LastByte = InputBuffer[InputPos - 1];
  }

  // Bit reader of inflate and explode, on a caller-owned accumulator b and count k.
  void NeedBits(unsigned n, uint32_t& b, unsigned& k) {
    while (k < n) {
      NextByte(LastByte);
      b |= static_cast<uint32_t>(LastByte) << k;
      k += 8;
    }
  }
  static void DumpBits(unsigned n, uint32_t& b, unsigned& k) {
    b >>= n;
    k -= n;
  }

  void PutByte(uint8_t c) {
    OutputBuffer[OutputPos++] = c;
    if (++OutputCount == kBlockSize) FlushOutput();
  }
  // Moves window bytes 0 to n-1 into the output, flushing every full block.
  void FlushWindow(uint32_t n) { FlushWindow(SlideBuffer.get(), n); }
  // The same for a window outside SlideBuffer (inflate keeps its own).
  void FlushWindow(const uint8_t* window, uint32_t n);
  // Checks the size, updates the CRC and hands the block on.
  void FlushOutput();
  void Alert(const char* text) {
    if (output_ != nullptr) output_->Alert(text);
  }

  static constexpr uint16_t kMask[17] = {0x0000, 0x0001, 0x0003, 0x0007, 0x000F, 0x001F,
                                         0x003F, 0x007F, 0x00FF, 0x01FF, 0x03FF, 0x07FF,
                                         0x0FFF, 0x1FFF, 0x3FFF, 0x7FFF, 0xFFFF};

  std::unique_ptr<uint8_t[]> SlideBuffer;
  // Inflate's window with the history before it (see Inflater); made by the first deflated
  // entry of the UnZip call.
  std::unique_ptr<uint8_t[]> InflateBuffer;
  std::unique_ptr<uint8_t[]> InputBuffer;
  std::unique_ptr<uint8_t[]> OutputBuffer;
  uint32_t InputPos = 0;
  uint16_t InputCount = 0;
  int64_t CompressedLeft = 0;
  uint32_t OutputPos = 0;
  uint16_t OutputCount = 0;
  uint16_t LastByte = 0;
  int64_t FileBytesWritten = 0;
  int64_t UncompressedSize = 0;
  uint32_t RunningCRC = 0xFFFFFFFF;

 private:
  bool RefillInput();
  // Checks the size (EBiggerThanUncompressed before anything of the block is written),
  // updates the CRC and hands the n bytes on.
  void WriteBlock(const uint8_t* data, uint32_t n);

  DecodeInput* input_ = nullptr;
  DecodeOutput* output_ = nullptr;
};
