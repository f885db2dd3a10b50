// Unreduce on any bytes, with the compression factor (1 to 4) from the variant byte.
#include "tests/fuzz/decoder_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::RunDecoder(data, size, [](DecodeContext& ctx, uint8_t variant, int32_t) {
    Unreduce(ctx, 1 + variant % 4);
  });
}
