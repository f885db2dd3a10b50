// The cryptography the system gives: AES as a block function, HMAC-SHA1 and PBKDF2 with
// HMAC-SHA1. Realised by CNG (bcrypt.dll) on Windows and OpenSSL's libcrypto on Linux; none
// of it is written here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace platform::crypto {

constexpr size_t kAesBlockSize = 16;
constexpr size_t kSha1Size = 20;

// AES encryption of whole blocks, each on its own (ECB): the block function that a counter
// mode is built on.
class AesEncryptor {
 public:
  virtual ~AesEncryptor() = default;
  // `size` is a multiple of kAesBlockSize; `in` and `out` may be the same.
  virtual void EncryptBlocks(const uint8_t* in, uint8_t* out, size_t size) = 0;
};
// A key of 16, 24 or 32 bytes; nullptr when the system refuses it.
std::unique_ptr<AesEncryptor> NewAesEncryptor(const uint8_t* key, size_t key_size);

class HmacSha1 {
 public:
  virtual ~HmacSha1() = default;
  virtual void Update(const uint8_t* data, size_t size) = 0;
  // The code of everything updated so far; the object is done afterwards.
  virtual void Finish(uint8_t out[kSha1Size]) = 0;
};
std::unique_ptr<HmacSha1> NewHmacSha1(const uint8_t* key, size_t key_size);

// PBKDF2 (RFC 8018 section 5.2) with HMAC-SHA1; false when the system fails.
bool Pbkdf2HmacSha1(std::string_view password, const uint8_t* salt, size_t salt_size,
                    uint32_t iterations, uint8_t* out, size_t out_size);

}  // namespace platform::crypto
