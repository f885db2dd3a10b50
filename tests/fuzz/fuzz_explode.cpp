// Explode on any bytes, with the general purpose flags from the variant byte: bit 1 the 8K
// dictionary, bit 2 the literal tree; all four combinations.
#include "tests/fuzz/decoder_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::RunDecoder(data, size, [](DecodeContext& ctx, uint8_t variant, int32_t compressed) {
    Explode(ctx, static_cast<uint16_t>(variant & 6), compressed);
  });
}
