// The decoders of the compression methods. Each works on the DecodeContext of the running
// UnZip after StartEntry, ends with FlushOutput on success and returns early on damaged data:
// the CRC verdict, not a result, judges the entry.
#pragma once

#include <cstdint>

#include "decode/decode_context.h"

// Method 8 (RFC 1951), and method 9: Deflate64, the same format with a window of 65536
// bytes, lengths up to 65538 and distances up to 65536.
enum class DeflateFormat : uint8_t { Deflate, Deflate64 };
void Inflate(DecodeContext& ctx, DeflateFormat format = DeflateFormat::Deflate);
// Method 12.
void Bunzip2(DecodeContext& ctx);
// Method 14: the zip's LZMA header, then the stream, to the entry's size or an end marker.
void Unlzma(DecodeContext& ctx);
// Method 1.
void Unshrink(DecodeContext& ctx);
// Methods 2 to 5: compression factor 1 to 4.
void Unreduce(DecodeContext& ctx, int factor);
// Method 6: `flags` selects the dictionary size (bit 1) and the literal tree (bit 2);
// `compressed_size` is the entry's compressed size after any encryption header (it chooses
// the width of the distance lookup table).
void Explode(DecodeContext& ctx, uint16_t flags, int64_t compressed_size);
