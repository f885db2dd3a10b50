// Writes deflate streams (RFC 1951) by hand for the inflate tests: block headers, stored
// blocks, codes from given code lengths, and odd streams no encoder would make.
#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "decode/decoders.h"

namespace test {

// A literal, a match, or a raw literal/length symbol written as is.
struct Token {
  enum Kind { kLiteral, kMatch, kSymbol } kind;
  uint32_t value;     // literal byte, match length or raw symbol
  uint32_t distance;  // matches only

  static Token Literal(uint8_t c) { return {kLiteral, c, 0}; }
  static Token Match(uint32_t length, uint32_t distance) { return {kMatch, length, distance}; }
  static Token Symbol(uint32_t symbol) { return {kSymbol, symbol, 0}; }
};

// Appends what the tokens decode to (raw symbols add nothing).
void Expand(const std::vector<Token>& tokens, std::vector<uint8_t>& out);

// Canonical codes of RFC 1951 section 3.2.2, most significant bit first.
std::vector<uint32_t> CanonicalCodes(const std::vector<uint8_t>& lengths);

// The same codes in arrival order: each code's bits reversed, as a decoder's table indexes them.
std::vector<uint32_t> ReversedCodes(const std::vector<uint8_t>& lengths);

// A random complete code over n symbols with lengths up to max_length.
std::vector<uint8_t> RandomCompleteLengths(std::mt19937& rng, unsigned n, unsigned max_length);

// The code lengths of the fixed block (RFC 1951 section 3.2.6).
std::vector<uint8_t> FixedLiteralLengths();
std::vector<uint8_t> FixedDistanceLengths(DeflateFormat format = DeflateFormat::Deflate);

// Deflate64 streams differ in their matches: lengths above 258 and distances above 32768.
class DeflateWriter {
 public:
  explicit DeflateWriter(DeflateFormat format = DeflateFormat::Deflate) : format_(format) {}

  // Least significant bit first.
  DeflateWriter& Bits(uint32_t value, unsigned n);
  // A Huffman code, most significant bit first.
  DeflateWriter& Code(uint32_t code, unsigned length);
  DeflateWriter& AlignToByte();
  DeflateWriter& Byte(uint8_t b) { return Bits(b, 8); }

  DeflateWriter& BlockHeader(bool last, unsigned type);
  DeflateWriter& Stored(const std::vector<uint8_t>& data, bool last);
  DeflateWriter& Fixed(const std::vector<Token>& tokens, bool last);
  // Header with a plain code-length code (symbols 0 to 15, 4 bits each), then the tokens.
  DeflateWriter& Dynamic(const std::vector<Token>& tokens, const std::vector<uint8_t>& lit,
                         const std::vector<uint8_t>& dist, bool last);
  // The same block's header alone: the codes follow.
  DeflateWriter& DynamicHeader(const std::vector<uint8_t>& lit, const std::vector<uint8_t>& dist,
                               bool last);
  // The dynamic header after the block header: HLIT, HDIST, HCLEN, the code-length code
  // (lengths by symbol) and code-length symbols with their extra bits.
  DeflateWriter& DynamicTables(unsigned nl, unsigned nd, const std::array<uint8_t, 19>& cl,
                               const std::vector<std::pair<unsigned, unsigned>>& symbols);
  // The tokens and the end of block with the codes of the given lengths.
  DeflateWriter& Codes(const std::vector<Token>& tokens, const std::vector<uint8_t>& lit,
                       const std::vector<uint8_t>& dist);

  const std::vector<uint8_t>& Bytes() const { return bytes_; }

 private:
  DeflateFormat format_;
  std::vector<uint8_t> bytes_;
  uint64_t count_ = 0;
};

// A deflate stream that decodes to `size` zero bytes, but for the byte 'M' at each of `marks`
// (ascending): one dynamic block with a 1-bit code for a match of 258 and a 1-bit distance
// code, so 4 GiB take about 4 MB.
std::vector<uint8_t> DeflatedZeros(uint64_t size, const std::vector<uint64_t>& marks = {});

}  // namespace test
