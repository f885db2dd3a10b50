/*
 * InitKeys sets the three keys from the password, and every plain byte then advances them.
 * DecryptHeader must therefore come before DecryptBuffer, and the entry's bytes must follow in
 * order.
 */
#include "decode/zip_crypto.h"

void ZipCrypto::InitKeys(std::string_view password) {
  key0_ = 0x12345678;
  key1_ = 0x23456789;
  key2_ = 0x34567890;
  for (char c : password) UpdateKeys(static_cast<uint8_t>(c));
}

uint8_t ZipCrypto::DecryptHeader(std::string_view password, uint8_t* header) {
  InitKeys(password);
  DecryptBuffer(header, kHeaderSize);
  return header[kHeaderSize - 1];
}

void ZipCrypto::DecryptBuffer(uint8_t* buffer, size_t n) {
  // Locals let the compiler keep the keys in registers across the loop.
  uint32_t k0 = key0_, k1 = key1_, k2 = key2_;
  for (size_t i = 0; i < n; ++i) {
    const uint32_t t = (k2 & 0xFFFF) | 2;
    const auto p = static_cast<uint8_t>(buffer[i] ^ static_cast<uint8_t>((t * (t ^ 1)) >> 8));
    buffer[i] = p;
    // This is the same key update as UpdateKeys, fed the plain byte rather than the encrypted one.
    k0 = crc32::CrcByte(k0, p);
    k1 = (k1 + (k0 & 0xFF)) * 134775813u + 1;
    k2 = crc32::CrcByte(k2, static_cast<uint8_t>(k1 >> 24));
  }
  key0_ = k0;
  key1_ = k1;
  key2_ = k2;
}
