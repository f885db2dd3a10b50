// The constant tables of deflate (RFC 1951 sections 3.2.5 and 3.2.7), in the layout that
// BuildTables takes: bases and extra bits indexed by symbol minus the first coded symbol.
#pragma once

#include <cstdint>

namespace inflate_tables {

// The extra bits of a symbol that never occurs in valid data: decoding one is a data error.
constexpr uint8_t kInvalidExtraBits = 99;

// Literal/length symbols 257 to 287. 285 is 258 with no extra bits; 286 and 287 never occur
// in valid data and carry the invalid marker.
constexpr uint16_t kLengthBase[31] = {3,  4,   5,   6,   7,   8,   9,   10, 11, 13, 15,
                                      17, 19,  23,  27,  31,  35,  43,  51, 59, 67, 83,
                                      99, 115, 131, 163, 195, 227, 258, 0,  0};
constexpr uint8_t kLengthExtraBits[31] = {0,
                                          0,
                                          0,
                                          0,
                                          0,
                                          0,
                                          0,
                                          0,
                                          1,
                                          1,
                                          1,
                                          1,
                                          2,
                                          2,
                                          2,
                                          2,
                                          3,
                                          3,
                                          3,
                                          3,
                                          4,
                                          4,
                                          4,
                                          4,
                                          5,
                                          5,
                                          5,
                                          5,
                                          0,
                                          kInvalidExtraBits,
                                          kInvalidExtraBits};

// Distance symbols 0 to 31; 30 and 31 only in Deflate64.
constexpr uint16_t kDistanceBase[32] = {1,    2,    3,    4,     5,     7,     9,     13,
                                        17,   25,   33,   49,    65,    97,    129,   193,
                                        257,  385,  513,  769,   1025,  1537,  2049,  3073,
                                        4097, 6145, 8193, 12289, 16385, 24577, 32769, 49153};
constexpr uint8_t kDistanceExtraBits[32] = {0,  0,  0,  0,  1,  1,  2,  2,  3,  3, 4,
                                            4,  5,  5,  6,  6,  7,  7,  8,  8,  9, 9,
                                            10, 10, 11, 11, 12, 12, 13, 13, 14, 14};

// Deflate64 (zip method 9) is deflate with a window of 65536 bytes, symbol 285 a length of 3
// plus 16 extra bits (3 to 65538), and the distance symbols 30 and 31.
constexpr unsigned kLongLengthSymbol = 285;
constexpr uint16_t kDeflate64LongLengthBase = 3;
constexpr uint8_t kDeflate64LongLengthExtraBits = 16;
constexpr unsigned kDeflate64DistanceCodes = 32;
constexpr unsigned kDeflate64MaxMatch = 65538;

// The order in which a dynamic block lists the code lengths of the code-length code.
constexpr uint8_t kCodeLengthOrder[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                          11, 4,  12, 3, 13, 2, 14, 1, 15};

constexpr unsigned kFirstLengthSymbol = 257;
constexpr unsigned kMaxLiteralLengthCodes = 286;  // HLIT + 257 may not exceed this
constexpr unsigned kMaxDistanceCodes = 30;        // HDIST + 1 may not exceed this
constexpr unsigned kFixedLiteralLengthCodes = 288;
constexpr unsigned kCodeLengthCodes = 19;
constexpr unsigned kMaxMatch = 258;

}  // namespace inflate_tables
