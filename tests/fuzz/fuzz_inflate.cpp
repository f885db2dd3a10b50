// Inflate on any bytes (RFC 1951 streams and damaged ones).
#include "tests/fuzz/decoder_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::RunDecoder(data, size, [](DecodeContext& ctx, uint8_t, int32_t) { Inflate(ctx); });
}
