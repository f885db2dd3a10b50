// Inflate on any bytes (RFC 1951 streams and damaged ones); bit 0 of the variant byte picks
// Deflate64. The fast loop must write exactly what the careful loop writes.
#include "decode/inflate.h"
#include "tests/fuzz/decoder_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  uint32_t crc[2] = {};
  int64_t written[2] = {};
  int run = 0;
  for (InflateLoop loop : {InflateLoop::Fast, InflateLoop::Careful}) {
    fuzz::RunDecoder(data, size, [&](DecodeContext& ctx, uint8_t variant, int32_t) {
      const DeflateFormat format =
          (variant & 1) != 0 ? DeflateFormat::Deflate64 : DeflateFormat::Deflate;
      try {
        Inflate(ctx, format, loop);
      } catch (const EBiggerThanUncompressed&) {
      }
      crc[run] = ctx.RunningCRC;
      written[run] = ctx.FileBytesWritten;
    });
    ++run;
  }
  if (crc[0] != crc[1] || written[0] != written[1]) {
    std::fprintf(stderr, "fast loop wrote %lld bytes, careful loop %lld\n",
                 static_cast<long long>(written[0]), static_cast<long long>(written[1]));
    std::abort();
  }
  return 0;
}
