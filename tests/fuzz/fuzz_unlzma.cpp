// LZMA on any bytes, with the zip's header: properties out of range, distances before the
// start or beyond the window, end markers anywhere, within the stated size.
#include "tests/fuzz/decoder_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::RunDecoder(data, size, [](DecodeContext& ctx, uint8_t, int32_t) { Unlzma(ctx); });
}
