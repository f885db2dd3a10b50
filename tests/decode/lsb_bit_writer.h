// Writes bit streams for hand-made decoder inputs: values least-significant bit first, each
// new value above the bits already written, as the zip methods pack them.
#pragma once

#include <cstdint>
#include <vector>

namespace test {

class LsbBitWriter {
 public:
  LsbBitWriter& Put(uint32_t value, unsigned bits) {
    for (unsigned i = 0; i < bits; ++i) {
      if (count_ % 8 == 0) bytes_.push_back(0);
      if ((value >> i) & 1)
        bytes_.back() = static_cast<uint8_t>(bytes_.back() | 1u << (count_ % 8));
      ++count_;
    }
    return *this;
  }
  LsbBitWriter& Byte(uint8_t b) { return Put(b, 8); }
  const std::vector<uint8_t>& Bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
  uint64_t count_ = 0;
};

}  // namespace test
