/*
 * Start derives the keys and checks the verifier. After that, each chunk of the entry goes to
 * Authenticate while still encrypted and then to Decrypt in place, and CodeMatches ends the entry.
 * Counter and keystream carry over between calls, so chunks must come in order.
 */
#include "decode/zip_aes.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kIterations = 1000;

}  // namespace

bool ZipAes::Start(std::string_view password, int strength, const uint8_t* salt_and_verifier) {
  // Strength 1 gives 16 key bytes and 8 salt bytes, so PBKDF2 yields 34 bytes: the AES key in
  // bytes 0–15, the HMAC key in 16–31 and the verifier in 32–33.
  const size_t key_size = 8 + 8 * static_cast<size_t>(strength);
  const size_t salt_size = SaltSize(strength);
  uint8_t keys[2 * 32 + kVerifierSize];
  // These are dropped first, so a failed Start keeps no keys of an earlier entry.
  aes_.reset();
  hmac_.reset();
  if (!platform::crypto::Pbkdf2HmacSha1(password, salt_and_verifier, salt_size, kIterations, keys,
                                        2 * key_size + kVerifierSize) ||
      std::memcmp(keys + 2 * key_size, salt_and_verifier + salt_size, kVerifierSize) != 0) {
    return false;
  }
  aes_ = platform::crypto::NewAesEncryptor(keys, key_size);
  hmac_ = platform::crypto::NewHmacSha1(keys + key_size, key_size);
  counter_ = 0;
  // A full buffer counts as used up, so the first Decrypt makes fresh keystream.
  used_ = sizeof(keystream_);
  return aes_ != nullptr && hmac_ != nullptr;
}

void ZipAes::NextKeystream() {
  // Counter blocks: the block number from 1, little-endian in the first 8 bytes.
  for (size_t b = 0; b < kKeystreamBlocks; ++b) {
    uint8_t* block = keystream_ + b * platform::crypto::kAesBlockSize;
    ++counter_;
    for (int i = 0; i < 8; ++i) block[i] = static_cast<uint8_t>(counter_ >> (8 * i));
    std::memset(block + 8, 0, 8);
  }
  aes_->EncryptBlocks(keystream_, keystream_, sizeof(keystream_));
  used_ = 0;
}

void ZipAes::Decrypt(uint8_t* data, size_t n) {
  while (n > 0) {
    if (used_ == sizeof(keystream_)) NextKeystream();
    // With 4090 of 4096 bytes used and n = 10, 6 bytes are taken here and 4 more after a refill.
    const size_t m = std::min(n, sizeof(keystream_) - used_);
    for (size_t i = 0; i < m; ++i) data[i] ^= keystream_[used_ + i];
    used_ += m;
    data += m;
    n -= m;
  }
}

bool ZipAes::CodeMatches(const uint8_t* code) {
  uint8_t full[platform::crypto::kSha1Size];
  hmac_->Finish(full);
  // Every byte compared, whatever the first difference.
  uint8_t differ = 0;
  for (size_t i = 0; i < kCodeSize; ++i) differ |= static_cast<uint8_t>(full[i] ^ code[i]);
  return differ == 0;
}
