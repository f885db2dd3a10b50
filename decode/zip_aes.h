// AES encryption of zip entries (the AE-1 and AE-2 format): the data starts with a salt of
// half the key's size and a 2-byte password verifier, and ends with a 10-byte authentication
// code. PBKDF2-HMAC-SHA1 with 1000 iterations turns password and salt into the AES key, the
// HMAC key and the verifier; the data is AES in counter mode with a little-endian counter
// from 1, and the code is the first 10 bytes of HMAC-SHA1 over the encrypted data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/crypto.h"

class ZipAes {
 public:
  static constexpr size_t kVerifierSize = 2;
  static constexpr size_t kCodeSize = 10;
  static constexpr size_t kMaxSaltSize = 16;

  // Strength 1, 2, 3: keys of 128, 192, 256 bits.
  static size_t SaltSize(int strength) { return 4 + 4 * static_cast<size_t>(strength); }
  // The bytes the format adds to the data: salt, verifier and code.
  static size_t Overhead(int strength) { return SaltSize(strength) + kVerifierSize + kCodeSize; }

  // Derives the keys from the password; false when the verifier (the 2 bytes after the salt)
  // tells another password, or when the system's cryptography fails.
  bool Start(std::string_view password, int strength, const uint8_t* salt_and_verifier);
  // The encrypted bytes go into the authentication code.
  void Authenticate(const uint8_t* data, size_t n) { hmac_->Update(data, n); }
  // Decrypts in place; the keystream carries on from the last call.
  void Decrypt(uint8_t* data, size_t n);
  // Whether the code of everything authenticated is `code`; ends the authentication.
  bool CodeMatches(const uint8_t* code);

 private:
  static constexpr size_t kKeystreamBlocks = 256;

  void NextKeystream();

  std::unique_ptr<platform::crypto::AesEncryptor> aes_;
  std::unique_ptr<platform::crypto::HmacSha1> hmac_;
  uint64_t counter_ = 0;
  uint8_t keystream_[kKeystreamBlocks * platform::crypto::kAesBlockSize] = {};
  size_t used_ = sizeof(keystream_);
};
