// bzip2 on any bytes: damaged headers, tables, selectors, runs past the block and origin
// pointers past the data, within the stated size.
#include "tests/fuzz/decoder_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::RunDecoder(data, size, [](DecodeContext& ctx, uint8_t, int32_t) { Bunzip2(ctx); });
}
