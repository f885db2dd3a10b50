/*
 * Builds raw deflate streams bit by bit for the inflate tests. DeflateWriter keeps a byte vector
 * and a running bit count. Bits packs values least significant bit first, Code sends Huffman codes
 * most significant bit first, and the block methods stack headers and token codes on those two.
 * Codes turns Token lists into literal/length and distance symbols through SymbolFor and
 * CanonicalCodes. The free helpers derive canonical and bit-reversed codes, random complete code
 * lengths, the fixed-block lengths and a compact stream of zeros.
 */
#include "tests/decode/deflate_writer.h"

#include <algorithm>
#include <stdexcept>

#include "decode/inflate_tables.h"

namespace test {

using namespace inflate_tables;

namespace {

// The literal/length symbol that closes every block written by Codes and by DeflatedZeros.
constexpr unsigned kEndOfBlock = 256;

// The symbol of the largest base not above value, and the extra bits that remain.
std::pair<unsigned, unsigned> SymbolFor(unsigned value, const uint16_t* base, size_t used) {
  // Scans the bases from the top, so the first one not above value wins: a distance of 6 takes
  // base 5 (symbol 4), with 1 left for its extra bits.
  for (size_t i = used; i-- > 0;) {
    // 258 has a symbol of its own; 227 + 31 would reach it through the one below.
    if (base[i] <= value && !(base[i] == 258 && value != 258)) {
      return {static_cast<unsigned>(i), value - base[i]};
    }
  }
  // Values below the smallest base, such as a match length of 2, cannot be coded.
  throw std::invalid_argument("value below every base");
}

}  // namespace

void Expand(const std::vector<Token>& tokens, std::vector<uint8_t>& out) {
  // Raw kSymbol tokens fall through both branches and add no bytes.
  for (const Token& t : tokens) {
    if (t.kind == Token::kLiteral) {
      out.push_back(static_cast<uint8_t>(t.value));
    } else if (t.kind == Token::kMatch) {
      if (t.distance > out.size()) throw std::invalid_argument("distance before the start");
      // Copying one byte at a time lets a match overlap its own output: after 'A', a match of
      // length 4 at distance 1 yields AAAA.
      for (unsigned i = 0; i < t.value; ++i) out.push_back(out[out.size() - t.distance]);
    }
  }
}

std::vector<uint32_t> CanonicalCodes(const std::vector<uint8_t>& lengths) {
  std::vector<uint32_t> count(17), next(17), codes(lengths.size());
  for (uint8_t len : lengths) ++count[len];
  // Unused symbols (length 0) must not take code space from the others.
  count[0] = 0;
  uint32_t code = 0;
  for (int k = 1; k <= 16; ++k) {
    // Each length's first code follows the last code of the shorter lengths, doubled: for lengths
    // {2, 1, 3, 3}, next[1] = 0, next[2] = 2 and next[3] = 6.
    code = (code + count[k - 1]) << 1;
    next[k] = code;
  }
  for (size_t i = 0; i < lengths.size(); ++i) {
    // Symbols of one length get consecutive codes in symbol order, giving 2, 0, 6 and 7 for that
    // example; zero-length symbols keep code 0.
    if (lengths[i] != 0) codes[i] = next[lengths[i]]++;
  }
  return codes;
}

std::vector<uint32_t> ReversedCodes(const std::vector<uint8_t>& lengths) {
  std::vector<uint32_t> codes = CanonicalCodes(lengths);
  for (size_t i = 0; i < lengths.size(); ++i) {
    uint32_t rev = 0;
    // Bit b moves to position length-1-b: code 6 (110) of length 3 becomes 3 (011).
    for (unsigned b = 0; b < lengths[i]; ++b) rev |= ((codes[i] >> b) & 1u) << (lengths[i] - 1 - b);
    codes[i] = rev;
  }
  return codes;
}

std::vector<uint8_t> RandomCompleteLengths(std::mt19937& rng, unsigned n, unsigned max_length) {
  // Leaves are split until there are n of them, then dealt to the symbols at random.
  std::vector<uint8_t> leaves = {1, 1};
  // Starts from the complete two-leaf code. Each step deepens a leaf and adds its sibling at the
  // same depth, which keeps the Kraft sum at exactly 1. The loop only ends when n is at most 2 to
  // the power max_length, and an n below 2 still yields two leaves.
  while (leaves.size() < n) {
    const size_t i = rng() % leaves.size();
    // A leaf already at max_length cannot be split, so the draw is simply repeated.
    if (leaves[i] >= max_length) continue;
    ++leaves[i];
    leaves.push_back(leaves[i]);
  }
  std::shuffle(leaves.begin(), leaves.end(), rng);
  return leaves;
}

std::vector<uint8_t> FixedLiteralLengths() {
  std::vector<uint8_t> lengths(288, 8);
  // Symbols 0-143 keep 8 bits, 144-255 take 9, 256-279 take 7 and 280-287 keep 8.
  std::fill(lengths.begin() + 144, lengths.begin() + 256, 9);
  std::fill(lengths.begin() + 256, lengths.begin() + 280, 7);
  return lengths;
}

std::vector<uint8_t> FixedDistanceLengths(DeflateFormat format) {
  // Every distance symbol of the format gets a 5-bit code; Deflate64 has more of them.
  return std::vector<uint8_t>(
      format == DeflateFormat::Deflate64 ? kDeflate64DistanceCodes : kMaxDistanceCodes, 5);
}

DeflateWriter& DeflateWriter::Bits(uint32_t value, unsigned n) {
  for (unsigned i = 0; i < n; ++i) {
    // A fresh zero byte starts at each byte boundary, so any bit not set stays 0.
    if (count_ % 8 == 0) bytes_.push_back(0);
    if ((value >> i) & 1) bytes_.back() = static_cast<uint8_t>(bytes_.back() | 1u << (count_ % 8));
    ++count_;
  }
  return *this;
}

DeflateWriter& DeflateWriter::Code(uint32_t code, unsigned length) {
  // Feeds the code's bits through Bits one at a time, from the top bit down.
  for (unsigned i = length; i-- > 0;) Bits((code >> i) & 1, 1);
  return *this;
}

DeflateWriter& DeflateWriter::AlignToByte() {
  // Moves to the next boundary without writing anything: the padding bits are already zero in the
  // last byte, and the next Bits call opens a new one. A count of 3 becomes 8.
  count_ = (count_ + 7) / 8 * 8;
  return *this;
}

DeflateWriter& DeflateWriter::BlockHeader(bool last, unsigned type) {
  return Bits(last ? 1 : 0, 1).Bits(type, 2);
}

DeflateWriter& DeflateWriter::Stored(const std::vector<uint8_t>& data, bool last) {
  const auto len = static_cast<uint32_t>(data.size());
  // LEN and its ones' complement NLEN follow the aligned header, 16 bits each, and then come the
  // raw bytes.
  BlockHeader(last, 0).AlignToByte().Bits(len, 16).Bits(~len & 0xFFFF, 16);
  for (uint8_t b : data) Byte(b);
  return *this;
}

DeflateWriter& DeflateWriter::Fixed(const std::vector<Token>& tokens, bool last) {
  return BlockHeader(last, 1).Codes(tokens, FixedLiteralLengths(), FixedDistanceLengths(format_));
}

DeflateWriter& DeflateWriter::Dynamic(const std::vector<Token>& tokens,
                                      const std::vector<uint8_t>& lit,
                                      const std::vector<uint8_t>& dist, bool last) {
  return DynamicHeader(lit, dist, last).Codes(tokens, lit, dist);
}

DeflateWriter& DeflateWriter::DynamicHeader(const std::vector<uint8_t>& lit,
                                            const std::vector<uint8_t>& dist, bool last) {
  std::array<uint8_t, 19> cl{};
  // Code-length symbols 0 to 15 get 4 bits each, a complete code of 16 leaves, while 16, 17 and 18
  // stay unused. Each length is therefore sent as its own symbol and must be below 16.
  std::fill(cl.begin(), cl.begin() + 16, 4);
  std::vector<std::pair<unsigned, unsigned>> symbols;
  symbols.reserve(lit.size() + dist.size());
  // Each literal/length and distance code length goes out as the code-length symbol of that value,
  // with no extra bits.
  for (uint8_t len : lit) symbols.emplace_back(len, 0);
  for (uint8_t len : dist) symbols.emplace_back(len, 0);
  return BlockHeader(last, 2).DynamicTables(static_cast<unsigned>(lit.size()),
                                            static_cast<unsigned>(dist.size()), cl, symbols);
}

DeflateWriter& DeflateWriter::DynamicTables(
    unsigned nl, unsigned nd, const std::array<uint8_t, 19>& cl,
    const std::vector<std::pair<unsigned, unsigned>>& symbols) {
  unsigned nb = 19;
  while (nb > 4 && cl[kCodeLengthOrder[nb - 1]] == 0) --nb;
  // HLIT, HDIST and HCLEN carry the counts less 257, 1 and 4.
  Bits(nl - 257, 5).Bits(nd - 1, 5).Bits(nb - 4, 4);
  // Each length of the code-length code takes 3 bits, in kCodeLengthOrder sequence.
  for (unsigned i = 0; i < nb; ++i) Bits(cl[kCodeLengthOrder[i]], 3);
  const std::vector<uint8_t> lengths(cl.begin(), cl.end());
  const std::vector<uint32_t> codes = CanonicalCodes(lengths);
  for (const auto& [symbol, extra] : symbols) {
    Code(codes[symbol], lengths[symbol]);
    // The repeat symbols 16, 17 and 18 carry 2, 3 and 7 extra bits, written exactly as given.
    if (symbol == 16) Bits(extra, 2);
    if (symbol == 17) Bits(extra, 3);
    if (symbol == 18) Bits(extra, 7);
  }
  return *this;
}

DeflateWriter& DeflateWriter::Codes(const std::vector<Token>& tokens,
                                    const std::vector<uint8_t>& lit,
                                    const std::vector<uint8_t>& dist) {
  const std::vector<uint32_t> lit_codes = CanonicalCodes(lit);
  const std::vector<uint32_t> dist_codes = CanonicalCodes(dist);
  auto literal_length = [&](unsigned symbol) {
    // A symbol without a code throws, so a token list that needs a missing code fails at write
    // time.
    if (symbol >= lit.size() || lit[symbol] == 0) throw std::invalid_argument("no code");
    Code(lit_codes[symbol], lit[symbol]);
  };
  const bool deflate64 = format_ == DeflateFormat::Deflate64;
  for (const Token& t : tokens) {
    // Literals and raw symbols both go out as literal/length symbols, so a raw symbol can write
    // any value that has a code in lit.
    if (t.kind != Token::kMatch) {
      literal_length(t.value);
      continue;
    }
    // Deflate64 lengths above 258 use the long length symbol, and the part above its base goes
    // into the extra bits.
    if (deflate64 && t.value > 258) {
      literal_length(kLongLengthSymbol);
      Bits(t.value - kDeflate64LongLengthBase, kDeflate64LongLengthExtraBits);
    } else {
      // Deflate64 writes 258 as 227 plus 31: its symbol 285 is the long length.
      const auto [length_index, length_extra] =
          SymbolFor(t.value, kLengthBase, deflate64 ? 28 : 29);
      literal_length(kFirstLengthSymbol + length_index);
      Bits(length_extra, kLengthExtraBits[length_index]);
    }
    // Deflate64 offers more distance symbols, and these reach past 32768.
    const auto [distance_symbol, distance_extra] = SymbolFor(
        t.distance, kDistanceBase, deflate64 ? kDeflate64DistanceCodes : kMaxDistanceCodes);
    // A distance symbol outside dist, or one with length 0, has no code.
    if (distance_symbol >= dist.size() || dist[distance_symbol] == 0) {
      throw std::invalid_argument("no distance code");
    }
    Code(dist_codes[distance_symbol], dist[distance_symbol]);
    Bits(distance_extra, kDistanceExtraBits[distance_symbol]);
  }
  literal_length(kEndOfBlock);
  return *this;
}

std::vector<uint8_t> DeflatedZeros(uint64_t size, const std::vector<uint64_t>& marks) {
  constexpr unsigned kLongestMatch = 285;
  std::vector<uint8_t> lit(kMaxLiteralLengthCodes, 0);
  // Lengths 1, 2, 3 and 3 make a complete code. Symbol 285 takes code 0 and literal 0 takes code
  // 10, and then 'M' and the end of block, in symbol order, take 110 and 111.
  lit[kLongestMatch] = 1;
  lit[0] = 2;
  lit[kEndOfBlock] = 3;
  lit['M'] = 3;
  // Two 1-bit distance codes; code 0 is distance symbol 0, which is distance 1 with no extra bits.
  const std::vector<uint8_t> dist = {1, 1};
  const std::vector<uint32_t> codes = CanonicalCodes(lit);
  DeflateWriter w;
  w.DynamicHeader(lit, dist, true);
  const auto literal = [&](unsigned symbol) { w.Code(codes[symbol], lit[symbol]); };
  const auto zeros = [&](uint64_t n) {
    if (n == 0) return;
    // The first zero is a literal so that later matches at distance 1 have a byte to copy. For n =
    // 2·kMaxMatch + 6 that gives one literal, two matches and five more literals.
    literal(0);
    for (uint64_t m = (n - 1) / kMaxMatch; m > 0; --m) {
      literal(kLongestMatch);
      w.Code(0, 1);  // distance 1
    }
    for (uint64_t r = (n - 1) % kMaxMatch; r > 0; --r) literal(0);
  };
  uint64_t pos = 0;
  for (uint64_t mark : marks) {
    // Marks must ascend strictly and stay below size, or mark - pos and size - pos wrap around.
    zeros(mark - pos);
    literal('M');
    // The mark's own byte is consumed, so the next run of zeros starts after it.
    pos = mark + 1;
  }
  zeros(size - pos);
  literal(kEndOfBlock);
  return w.Bytes();
}

}  // namespace test
