// The cryptography of OpenSSL's libcrypto.
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/params.h>

#include <algorithm>
#include <climits>

#include "platform/crypto.h"

namespace platform::crypto {
namespace {

// AES in ECB mode over whole blocks; owns the cipher context and frees it on destruction.
class OpenSslAes : public AesEncryptor {
 public:
  explicit OpenSslAes(EVP_CIPHER_CTX* ctx) : ctx_(ctx) {}
  ~OpenSslAes() override { EVP_CIPHER_CTX_free(ctx_); }
  // Copying is deleted because two copies would free the same context.
  OpenSslAes(const OpenSslAes&) = delete;
  OpenSslAes& operator=(const OpenSslAes&) = delete;

  void EncryptBlocks(const uint8_t* in, uint8_t* out, size_t size) override {
    while (size > 0) {
      // Each step takes at most INT_MAX/2 rounded down to a multiple of 16 bytes, so the count
      // fits the int parameter and stays a whole number of blocks.
      const int n = static_cast<int>(std::min<size_t>(size, INT_MAX / 2 & ~size_t{15}));
      int written = 0;
      EVP_EncryptUpdate(ctx_, out, &written, in, n);
      in += n;
      out += n;
      size -= static_cast<size_t>(n);
    }
  }

 private:
  EVP_CIPHER_CTX* ctx_;
};

// HMAC-SHA1 over the data fed through Update; owns both the fetched MAC algorithm and its context.
class OpenSslHmac : public HmacSha1 {
 public:
  OpenSslHmac(EVP_MAC* mac, EVP_MAC_CTX* ctx) : mac_(mac), ctx_(ctx) {}
  ~OpenSslHmac() override {
    // The context is freed before the algorithm it was made from.
    EVP_MAC_CTX_free(ctx_);
    EVP_MAC_free(mac_);
  }
  OpenSslHmac(const OpenSslHmac&) = delete;
  OpenSslHmac& operator=(const OpenSslHmac&) = delete;

  void Update(const uint8_t* data, size_t size) override { EVP_MAC_update(ctx_, data, size); }
  void Finish(uint8_t out[kSha1Size]) override {
    size_t written = 0;
    // At most kSha1Size bytes are written into out.
    EVP_MAC_final(ctx_, out, &written, kSha1Size);
  }

 private:
  EVP_MAC* mac_;
  EVP_MAC_CTX* ctx_;
};

}  // namespace

std::unique_ptr<AesEncryptor> NewAesEncryptor(const uint8_t* key, size_t key_size) {
  // The key length picks the AES variant: 16, 24 or 32 bytes; any other size gives nullptr.
  const EVP_CIPHER* cipher = key_size == 16   ? EVP_aes_128_ecb()
                             : key_size == 24 ? EVP_aes_192_ecb()
                             : key_size == 32 ? EVP_aes_256_ecb()
                                              : nullptr;
  if (cipher == nullptr) return nullptr;
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  if (ctx == nullptr) return nullptr;
  // Wrapped before init so that OpenSslAes frees the context if a later step fails.
  auto aes = std::make_unique<OpenSslAes>(ctx);
  // Padding is switched off so that each update encrypts exactly the blocks given.
  if (EVP_EncryptInit_ex(ctx, cipher, nullptr, key, nullptr) != 1 ||
      EVP_CIPHER_CTX_set_padding(ctx, 0) != 1) {
    return nullptr;
  }
  return aes;
}

std::unique_ptr<HmacSha1> NewHmacSha1(const uint8_t* key, size_t key_size) {
  EVP_MAC* mac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
  if (mac == nullptr) return nullptr;
  EVP_MAC_CTX* ctx = EVP_MAC_CTX_new(mac);
  if (ctx == nullptr) {
    EVP_MAC_free(mac);
    return nullptr;
  }
  // Wrapped at once so that a failing init frees both mac and ctx.
  auto hmac = std::make_unique<OpenSslHmac>(mac, ctx);
  // A writable array because the parameter constructor takes a non-const char pointer; a size of 0
  // makes it use the string's own length.
  char digest[] = "SHA1";
  const OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0),
                               OSSL_PARAM_END};
  if (EVP_MAC_init(ctx, key, key_size, params) != 1) return nullptr;
  return hmac;
}

bool Pbkdf2HmacSha1(std::string_view password, const uint8_t* salt, size_t salt_size,
                    uint32_t iterations, uint8_t* out, size_t out_size) {
  // The sizes and the iteration count are cast to int as the OpenSSL function takes them; success
  // is a return value of 1.
  return PKCS5_PBKDF2_HMAC_SHA1(password.data(), static_cast<int>(password.size()), salt,
                                static_cast<int>(salt_size), static_cast<int>(iterations),
                                static_cast<int>(out_size), out) == 1;
}

}  // namespace platform::crypto
