#include "decode/zip_crypto.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Encrypts as a writer does: the cipher byte is the plain byte xor the key stream, and the
// keys advance on the plain byte.
std::vector<uint8_t> Encrypt(std::string_view password, std::vector<uint8_t> plain) {
  ZipCrypto keys;
  keys.InitKeys(password);
  for (auto& b : plain) {
    const uint8_t p = b;
    b = static_cast<uint8_t>(p ^ keys.DecryptByte());
    keys.UpdateKeys(p);
  }
  return plain;
}

TEST(ZipCrypto, HeaderAndBufferRoundTrip) {
  std::vector<uint8_t> plain = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0x64, 'd', 'a', 't', 'a'};
  auto cipher = Encrypt("secret", plain);
  ZipCrypto keys;
  EXPECT_EQ(keys.DecryptHeader("secret", cipher.data()), 0x64);
  keys.DecryptBuffer(cipher.data() + 12, 4);
  EXPECT_EQ(cipher, plain);
}

TEST(ZipCrypto, WrongPasswordGivesOtherBytes) {
  std::vector<uint8_t> plain(12, 0x41);
  auto cipher = Encrypt("secret", plain);
  ZipCrypto keys;
  keys.DecryptHeader("Secret", cipher.data());
  EXPECT_NE(cipher, plain);
}

}  // namespace
