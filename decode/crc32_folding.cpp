// Folding: the message M = A B rest, with A and B 128-bit blocks, has the CRC of C rest
// when C = A x^128 + B (mod P) and C has fewer than 128 bits. Splitting A = H x^64 + L
// gives C = H (x^192 mod P) + L (x^128 mod P) + B: two carry-less products of a 64-bit half
// and a 32-bit constant. Four blocks are folded side by side (by x^512), then into one; the
// last 16 bytes of state and the tail go through the table method with a zero register.
//
// In the reflected bit order a lane's bit i stands for x^(63 - i), and the 127-bit product
// of two lanes lands one bit short of the 128-bit order of the state: bit m stands for
// x^(126 - m) instead of x^(127 - m). Taking the constants as x^(n - 1) mod P makes up for it.
#include "decode/crc32_folding.h"

#include "decode/crc32.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>

namespace crc32 {

namespace {

// x^n mod P, reflected into the top half of a 64-bit lane (x^d at bit 63 - d).
constexpr uint64_t Lane(unsigned n) {
  uint32_t r = 0x80000000;  // x^0 in 32-bit reflected order
  for (unsigned i = 0; i < n; ++i) r = (r & 1) != 0 ? (r >> 1) ^ 0xEDB88320 : r >> 1;
  return uint64_t{r} << 32;
}

// The constants of a fold by `bits`: for the first half H and for the second half L.
struct FoldConstants {
  uint64_t h, l;
};
constexpr FoldConstants kBy512 = {Lane(512 + 64 - 1), Lane(512 - 1)};
constexpr FoldConstants kBy128 = {Lane(128 + 64 - 1), Lane(128 - 1)};

__attribute__((target("pclmul,sse2"))) inline __m128i Constants(const FoldConstants& k) {
  return _mm_set_epi64x(static_cast<long long>(k.l), static_cast<long long>(k.h));
}

__attribute__((target("pclmul,sse2"))) inline __m128i Fold(__m128i x, __m128i k, __m128i next) {
  const __m128i h = _mm_clmulepi64_si128(x, k, 0x00);
  const __m128i l = _mm_clmulepi64_si128(x, k, 0x11);
  return _mm_xor_si128(_mm_xor_si128(h, l), next);
}

__attribute__((target("pclmul,sse2"))) inline __m128i Load(const uint8_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

}  // namespace

bool FoldingAvailable() {
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (__get_cpuid(1, &a, &b, &c, &d) == 0) return false;
  return (c & bit_PCLMUL) != 0 && (d & bit_SSE2) != 0;
}

__attribute__((target("pclmul,sse2"))) uint32_t UpdateByFolding(uint32_t crc, const uint8_t* data,
                                                                size_t n) {
  // The register joins the message's first four bytes (both stand for x^32 times them).
  __m128i x0 = _mm_xor_si128(Load(data), _mm_cvtsi32_si128(static_cast<int>(crc)));
  __m128i x1 = Load(data + 16);
  __m128i x2 = Load(data + 32);
  __m128i x3 = Load(data + 48);
  data += 64;
  n -= 64;
  const __m128i by512 = Constants(kBy512);
  for (; n >= 64; n -= 64, data += 64) {
    x0 = Fold(x0, by512, Load(data));
    x1 = Fold(x1, by512, Load(data + 16));
    x2 = Fold(x2, by512, Load(data + 32));
    x3 = Fold(x3, by512, Load(data + 48));
  }
  const __m128i by128 = Constants(kBy128);
  __m128i x = Fold(Fold(Fold(x0, by128, x1), by128, x2), by128, x3);
  for (; n >= 16; n -= 16, data += 16) x = Fold(x, by128, Load(data));

  alignas(16) uint8_t state[16];
  _mm_store_si128(reinterpret_cast<__m128i*>(state), x);
  uint32_t r = Update(0, state, sizeof state);
  for (; n > 0; --n) r = CrcByte(r, *data++);
  return r;
}

}  // namespace crc32

#else

namespace crc32 {
bool FoldingAvailable() {
  return false;
}
uint32_t UpdateByFolding(uint32_t crc, const uint8_t* data, size_t n) {
  return Update(crc, data, n);
}
}  // namespace crc32

#endif
