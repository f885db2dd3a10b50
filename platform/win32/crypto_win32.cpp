// The cryptography of CNG (bcrypt.dll).
#include <windows.h>
// windows.h first: bcrypt.h needs its types.
#include <bcrypt.h>

#include <algorithm>
#include <climits>

#include "platform/crypto.h"

namespace platform::crypto {
namespace {

// CNG NTSTATUS values are successes when non-negative, the NT_SUCCESS rule.
bool Ok(NTSTATUS status) {
  return status >= 0;
}

// Owns one CNG provider handle and closes it on destruction. get() returns nullptr when opening
// failed, and callers test that before use.
class Algorithm {
 public:
  Algorithm(const wchar_t* id, ULONG flags) {
    if (!Ok(BCryptOpenAlgorithmProvider(&handle_, id, nullptr, flags))) handle_ = nullptr;
  }
  ~Algorithm() {
    if (handle_ != nullptr) BCryptCloseAlgorithmProvider(handle_, 0);
  }
  Algorithm(const Algorithm&) = delete;
  Algorithm& operator=(const Algorithm&) = delete;
  BCRYPT_ALG_HANDLE get() const { return handle_; }

 private:
  BCRYPT_ALG_HANDLE handle_ = nullptr;
};

// Each encryptor owns its provider, so the chaining mode set in Init touches no other object.
class CngAes : public AesEncryptor {
 public:
  explicit CngAes(std::unique_ptr<Algorithm> algorithm) : algorithm_(std::move(algorithm)) {}
  ~CngAes() override {
    if (key_ != nullptr) BCryptDestroyKey(key_);
  }
  CngAes(const CngAes&) = delete;
  CngAes& operator=(const CngAes&) = delete;

  bool Init(const uint8_t* key, size_t key_size) {
    // ECB is set on the provider before the key is generated from it. The property size is the
    // byte size of the wide literal, terminator included.
    auto* mode = const_cast<wchar_t*>(BCRYPT_CHAIN_MODE_ECB);
    return Ok(BCryptSetProperty(algorithm_->get(), BCRYPT_CHAINING_MODE,
                                reinterpret_cast<PUCHAR>(mode),
                                static_cast<ULONG>(sizeof(BCRYPT_CHAIN_MODE_ECB)), 0)) &&
           Ok(BCryptGenerateSymmetricKey(algorithm_->get(), &key_, nullptr, 0,
                                         const_cast<PUCHAR>(key), static_cast<ULONG>(key_size), 0));
  }

  // Passes no IV and no padding flag, so size should be a multiple of 16. ECB encrypts each block
  // alone, so splitting the data into chunks gives the same output as one call.
  void EncryptBlocks(const uint8_t* in, uint8_t* out, size_t size) override {
    while (size > 0) {
      // The cap is ULONG_MAX/2 rounded down to a multiple of 16, which is 2147483632 for a 32-bit
      // ULONG. Every chunk but the last is therefore whole blocks.
      const auto n = static_cast<ULONG>(std::min<size_t>(size, ULONG_MAX / 2 & ~size_t{15}));
      ULONG written = 0;
      BCryptEncrypt(key_, const_cast<PUCHAR>(in), n, nullptr, nullptr, 0, out, n, &written, 0);
      in += n;
      out += n;
      size -= n;
    }
  }

 private:
  std::unique_ptr<Algorithm> algorithm_;
  BCRYPT_KEY_HANDLE key_ = nullptr;
};

// The provider is opened with the HMAC flag, so the key given to BCryptCreateHash is the HMAC
// secret. Update may run any number of times before the single Finish.
class CngHmac : public HmacSha1 {
 public:
  explicit CngHmac(std::unique_ptr<Algorithm> algorithm) : algorithm_(std::move(algorithm)) {}
  ~CngHmac() override {
    if (hash_ != nullptr) BCryptDestroyHash(hash_);
  }
  CngHmac(const CngHmac&) = delete;
  CngHmac& operator=(const CngHmac&) = delete;

  bool Init(const uint8_t* key, size_t key_size) {
    return Ok(BCryptCreateHash(algorithm_->get(), &hash_, nullptr, 0, const_cast<PUCHAR>(key),
                               static_cast<ULONG>(key_size), 0));
  }
  void Update(const uint8_t* data, size_t size) override {
    BCryptHashData(hash_, const_cast<PUCHAR>(data), static_cast<ULONG>(size), 0);
  }
  void Finish(uint8_t out[kSha1Size]) override {
    BCryptFinishHash(hash_, out, static_cast<ULONG>(kSha1Size), 0);
  }

 private:
  std::unique_ptr<Algorithm> algorithm_;
  BCRYPT_HASH_HANDLE hash_ = nullptr;
};

}  // namespace

std::unique_ptr<AesEncryptor> NewAesEncryptor(const uint8_t* key, size_t key_size) {
  // Accepts only AES-128, -192 and -256 key lengths in bytes; any other length gives nullptr
  // before CNG is touched.
  if (key_size != 16 && key_size != 24 && key_size != 32) return nullptr;
  auto algorithm = std::make_unique<Algorithm>(BCRYPT_AES_ALGORITHM, 0);
  if (algorithm->get() == nullptr) return nullptr;
  auto aes = std::make_unique<CngAes>(std::move(algorithm));
  if (!aes->Init(key, key_size)) return nullptr;
  return aes;
}

// Returns nullptr when the provider or the hash object cannot be made.
std::unique_ptr<HmacSha1> NewHmacSha1(const uint8_t* key, size_t key_size) {
  auto algorithm = std::make_unique<Algorithm>(BCRYPT_SHA1_ALGORITHM, BCRYPT_ALG_HANDLE_HMAC_FLAG);
  if (algorithm->get() == nullptr) return nullptr;
  auto hmac = std::make_unique<CngHmac>(std::move(algorithm));
  if (!hmac->Init(key, key_size)) return nullptr;
  return hmac;
}

bool Pbkdf2HmacSha1(std::string_view password, const uint8_t* salt, size_t salt_size,
                    uint32_t iterations, uint8_t* out, size_t out_size) {
  // The provider lives only for this call, and PBKDF2 fills exactly out_size bytes at out.
  const Algorithm hmac(BCRYPT_SHA1_ALGORITHM, BCRYPT_ALG_HANDLE_HMAC_FLAG);
  if (hmac.get() == nullptr) return false;
  return Ok(BCryptDeriveKeyPBKDF2(
      hmac.get(), reinterpret_cast<PUCHAR>(const_cast<char*>(password.data())),
      static_cast<ULONG>(password.size()), const_cast<PUCHAR>(salt), static_cast<ULONG>(salt_size),
      iterations, out, static_cast<ULONG>(out_size), 0));
}

}  // namespace platform::crypto
