// Unshrink on any bytes, including codes past the table, code sizes above 13 and strings
// longer than the stack.
#include "tests/fuzz/decoder_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::RunDecoder(data, size, [](DecodeContext& ctx, uint8_t, int32_t) { Unshrink(ctx); });
}
