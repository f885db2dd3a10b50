// The system's cryptography against the published test vectors: AES (FIPS-197 appendix C),
// HMAC-SHA1 (RFC 2202) and PBKDF2-HMAC-SHA1 (RFC 6070).
#include "platform/crypto.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Turns each pair of hex digits into one byte; a trailing odd digit is ignored.
std::vector<uint8_t> Hex(const std::string& hex) {
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  }
  return bytes;
}

TEST(Crypto, AesEncryptsTheStandardsBlocks) {
  const struct {
    const char* key;
    const char* cipher;
  } kCases[] = {
      {"000102030405060708090a0b0c0d0e0f", "69c4e0d86a7b0430d8cdb78070b4c55a"},
      {"000102030405060708090a0b0c0d0e0f1011121314151617", "dda97ca4864cdfe06eaf70a0ec0d7191"},
      {"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
       "8ea2b7ca516745bfeafc49904b496089"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.key);
    // The three keys are 16, 24 and 32 bytes long, one for each AES key size.
    const std::vector<uint8_t> key = Hex(c.key);
    auto aes = platform::crypto::NewAesEncryptor(key.data(), key.size());
    ASSERT_NE(aes, nullptr);
    // Two equal blocks at once: each is encrypted on its own.
    std::vector<uint8_t> blocks =
        Hex("00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff");
    // Encrypts in place, with the length given in bytes: 32 here, which is two blocks.
    aes->EncryptBlocks(blocks.data(), blocks.data(), blocks.size());
    std::vector<uint8_t> expected = Hex(c.cipher);
    // The expected output is the published block twice, because equal plaintext blocks must give
    // equal ciphertext blocks.
    expected.insert(expected.end(), expected.begin(), expected.end());
    EXPECT_EQ(blocks, expected);
  }
  // A 20-byte key fits no AES key size, so no encryptor is made.
  const std::vector<uint8_t> odd(20);
  EXPECT_EQ(platform::crypto::NewAesEncryptor(odd.data(), odd.size()), nullptr);
}

TEST(Crypto, HmacSha1GivesTheRfcCodesInPieces) {
  // The first RFC 2202 case: a key of twenty 0x0b bytes and the message "Hi There".
  const std::vector<uint8_t> key(20, 0x0b);
  const std::string data = "Hi There";
  auto hmac = platform::crypto::NewHmacSha1(key.data(), key.size());
  ASSERT_NE(hmac, nullptr);
  // The message is fed as 3 bytes and then 5, so Update must continue where the previous call
  // stopped.
  hmac->Update(reinterpret_cast<const uint8_t*>(data.data()), 3);
  hmac->Update(reinterpret_cast<const uint8_t*>(data.data()) + 3, data.size() - 3);
  uint8_t code[platform::crypto::kSha1Size];
  hmac->Finish(code);
  EXPECT_EQ(std::vector<uint8_t>(code, code + sizeof code),
            Hex("b617318655057264e28bc0b6fb378c8ef146be00"));
}

TEST(Crypto, Pbkdf2GivesTheRfcKeys) {
  const struct {
    const char* password;
    const char* salt;
    uint32_t iterations;
    const char* key;
  } kCases[] = {
      {"password", "salt", 1, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
      {"password", "salt", 4096, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
      {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096,
       "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.password);
    const std::string salt = c.salt;
    const std::vector<uint8_t> expected = Hex(c.key);
    // The output length comes from the expected key. The third case asks for 25 bytes, more than
    // one 20-byte SHA-1 output, so a second PBKDF2 block has to be derived.
    std::vector<uint8_t> key(expected.size());
    ASSERT_TRUE(
        platform::crypto::Pbkdf2HmacSha1(c.password, reinterpret_cast<const uint8_t*>(salt.data()),
                                         salt.size(), c.iterations, key.data(), key.size()));
    EXPECT_EQ(key, expected);
  }
}

}  // namespace
