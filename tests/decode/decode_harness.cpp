#include "tests/decode/decode_harness.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>

namespace test {
namespace {

class MemoryInput : public DecodeInput {
 public:
  explicit MemoryInput(const std::vector<uint8_t>& data) : data_(data) {}
  uint16_t Refill(uint8_t* buffer) override {
    const size_t n = std::min<size_t>(DecodeContext::kBlockSize, data_.size() - pos_);
    std::memcpy(buffer, data_.data() + pos_, n);
    pos_ += n;
    return static_cast<uint16_t>(n);
  }

 private:
  const std::vector<uint8_t>& data_;
  size_t pos_ = 0;
};

class MemoryOutput : public DecodeOutput {
 public:
  explicit MemoryOutput(std::vector<uint8_t>& bytes) : bytes_(bytes) {}
  void Deliver(const uint8_t* data, uint32_t n, int32_t written) override {
    EXPECT_LE(n, DecodeContext::kBlockSize);
    bytes_.insert(bytes_.end(), data, data + n);
    EXPECT_EQ(static_cast<size_t>(written), bytes_.size());
  }

 private:
  std::vector<uint8_t>& bytes_;
};

}  // namespace

Decoded RunDecoder(const std::function<void(DecodeContext&)>& decoder,
                   const std::vector<uint8_t>& data, int32_t uncompressed_size,
                   DecodeContext* ctx) {
  DecodeContext own;
  if (ctx == nullptr) ctx = &own;
  Decoded result;
  MemoryInput in(data);
  MemoryOutput out(result.bytes);
  ctx->StartEntry(&in, &out, static_cast<int32_t>(data.size()), uncompressed_size);
  try {
    decoder(*ctx);
  } catch (const EBiggerThanUncompressed&) {
    result.bigger_than = true;
  }
  result.crc = ~ctx->RunningCRC;
  return result;
}

}  // namespace test
