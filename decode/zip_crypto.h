// The traditional PKWARE encryption (APPNOTE section 6.1): three keys driven by CRC-32.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "decode/crc32.h"

class ZipCrypto {
 public:
  static constexpr int kHeaderSize = 12;

  void InitKeys(std::string_view password);

  void UpdateKeys(uint8_t c) {
    key0_ = crc32::CrcByte(key0_, c);
    key1_ = (key1_ + (key0_ & 0xFF)) * 134775813u + 1;
    key2_ = crc32::CrcByte(key2_, static_cast<uint8_t>(key1_ >> 24));
  }

  uint8_t DecryptByte() const {
    const uint32_t t = (key2_ & 0xFFFF) | 2;
    return static_cast<uint8_t>((t * (t ^ 1)) >> 8);
  }

  // Decrypts the 12 header bytes in place with fresh keys; returns the last plain byte.
  uint8_t DecryptHeader(std::string_view password, uint8_t* header);
  void DecryptBuffer(uint8_t* buffer, size_t n);

 private:
  uint32_t key0_ = 0;
  uint32_t key1_ = 0;
  uint32_t key2_ = 0;
};
