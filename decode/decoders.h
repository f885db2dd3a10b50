// The decoders of the compression methods. Each works on the DecodeContext of the running
// UnZip after StartEntry, ends with FlushOutput on success and returns early on damaged data:
// the CRC verdict, not a result, judges the entry.
#pragma once

#include <cstdint>

#include "decode/decode_context.h"

// Method 8 (RFC 1951).
void Inflate(DecodeContext& ctx);
// Method 1.
void Unshrink(DecodeContext& ctx);
// Methods 2 to 5: compression factor 1 to 4.
void Unreduce(DecodeContext& ctx, int factor);
// Method 6: `flags` selects the dictionary size (bit 1) and the literal tree (bit 2);
// `compressed_size` is the entry's compressed size after any encryption header (it chooses
// the width of the distance lookup table).
void Explode(DecodeContext& ctx, uint16_t flags, int64_t compressed_size);
