/*
 * Runs a decoder function on an in-memory entry through a DecodeContext. MemoryInput hands the
 * compressed bytes to the context's InputBuffer in full or random-sized pieces, and MemoryOutput
 * gathers every delivered block, its size and any alert into one Decoded. RunDecoder wires both
 * into StartEntry, runs the decoder, notes an EBiggerThanUncompressed end and reads the CRC back
 * from the context.
 */
#include "tests/decode/decode_harness.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <random>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define HARNESS_POISONS_INPUT 1
#endif

namespace test {
namespace {

// Under AddressSanitizer the part of InputBuffer past the bytes of the last refill is poisoned:
// a decoder that reads beyond them (a fast loop whose input margin is too small) is stopped
// there, even where the buffer itself goes on.
void MarkInput(uint8_t* buffer, size_t filled) {
#ifdef HARNESS_POISONS_INPUT
  // The poisoned region spans a full block plus one byte, so a read of the byte just past the
  // largest refill is caught too.
  constexpr size_t kSize = DecodeContext::kBlockSize + 1;
  ASAN_UNPOISON_MEMORY_REGION(buffer, kSize);
  ASAN_POISON_MEMORY_REGION(buffer + filled, kSize - filled);
#else
  static_cast<void>(buffer);
  static_cast<void>(filled);
#endif
}

class MemoryInput : public DecodeInput {
 public:
  MemoryInput(const std::vector<uint8_t>& data, size_t piece) : data_(data), piece_(piece) {}
  uint16_t Refill(uint8_t* buffer) override {
    // Pieces are full blocks when piece_ reaches the block size, otherwise random from 1 to
    // piece_: piece_ 3 gives 1, 2 or 3, the same sequence on each run because rng_ is seeded with
    // 7.
    const size_t piece =
        piece_ >= DecodeContext::kBlockSize ? DecodeContext::kBlockSize : 1 + rng_() % piece_;
    // At the end of data n is 0, and the refill returns 0.
    const size_t n = std::min(piece, data_.size() - pos_);
    // The whole region is unpoisoned before the copy, since the previous refill left its tail
    // poisoned and a memcpy into it would be reported.
    MarkInput(buffer, DecodeContext::kBlockSize + 1);
    std::memcpy(buffer, data_.data() + pos_, n);
    MarkInput(buffer, n);
    buffer_ = buffer;
    pos_ += n;
    return static_cast<uint16_t>(n);
  }
  // Unpoisons the buffer when done so later use of that memory is not stopped; if Refill never ran
  // there is nothing to undo.
  ~MemoryInput() override {
    if (buffer_ != nullptr) MarkInput(buffer_, DecodeContext::kBlockSize + 1);
  }
  MemoryInput(const MemoryInput&) = delete;
  MemoryInput& operator=(const MemoryInput&) = delete;

 private:
  // Held by reference: the vector passed to RunDecoder must outlive the decode.
  const std::vector<uint8_t>& data_;
  const size_t piece_;
  std::minstd_rand rng_{7};
  size_t pos_ = 0;
  uint8_t* buffer_ = nullptr;  // the InputBuffer it fills
};

class MemoryOutput : public DecodeOutput {
 public:
  explicit MemoryOutput(Decoded& result) : result_(result) {}
  // written is checked to equal the running total of all bytes delivered so far, this block
  // included.
  void Deliver(const uint8_t* data, uint32_t n, int64_t written) override {
    EXPECT_LE(n, DecodeContext::kBlockSize);
    result_.bytes.insert(result_.bytes.end(), data, data + n);
    result_.blocks.push_back(n);
    EXPECT_EQ(static_cast<size_t>(written), result_.bytes.size());
  }
  void Alert(const char* text) override { result_.alerts.push_back(text); }

 private:
  Decoded& result_;
};

}  // namespace

Decoded RunDecoder(const std::function<void(DecodeContext&)>& decoder,
                   const std::vector<uint8_t>& data, int32_t uncompressed_size, DecodeContext* ctx,
                   const Feed& feed) {
  DecodeContext own;
  // Without a caller's context, a fresh one serves this entry only.
  if (ctx == nullptr) ctx = &own;
  Decoded result;
  MemoryInput in(data, feed.piece);
  MemoryOutput out(result);
  ctx->StartEntry(
      &in, &out,
      feed.compressed_size >= 0 ? feed.compressed_size : static_cast<int32_t>(data.size()),
      uncompressed_size);
  // Only EBiggerThanUncompressed is caught, so the CRC of what was written so far can still be
  // read; any other exception leaves RunDecoder.
  try {
    decoder(*ctx);
  } catch (const EBiggerThanUncompressed&) {
    result.bigger_than = true;
  }
  // The complement turns the running CRC register into the finished CRC-32 value.
  result.crc = ~ctx->RunningCRC;
  return result;
}

}  // namespace test
