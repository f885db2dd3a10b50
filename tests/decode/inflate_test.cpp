#include "decode/inflate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "decode/decoders.h"
#include "tests/decode/decode_harness.h"
#include "tests/decode/deflate_writer.h"

namespace {

using test::DeflateWriter;
using test::Token;

constexpr InflateLoop kLoops[] = {InflateLoop::Fast, InflateLoop::Careful};
constexpr DeflateFormat kFormats[] = {DeflateFormat::Deflate, DeflateFormat::Deflate64};

std::string Describe(DeflateFormat format, InflateLoop loop) {
  return std::string(format == DeflateFormat::Deflate64 ? "Deflate64" : "deflate") +
         (loop == InflateLoop::Fast ? ", fast" : ", careful");
}

test::Decoded Decode(const std::vector<uint8_t>& stream, InflateLoop loop,
                     const test::Feed& feed = {}, DecodeContext* ctx = nullptr,
                     int32_t uncompressed_size = 1 << 30,
                     DeflateFormat format = DeflateFormat::Deflate) {
  return test::RunDecoder([loop, format](DecodeContext& c) { Inflate(c, format, loop); }, stream,
                          uncompressed_size, ctx, feed);
}

// The status of the first failing block, or 0 when the last block ends well.
int Status(const std::vector<uint8_t>& stream, InflateLoop loop,
           DeflateFormat format = DeflateFormat::Deflate) {
  int status = kInflateOk;
  test::RunDecoder(
      [&](DecodeContext& c) {
        Inflater z(c, format, loop);
        bool last = false;
        while (status == kInflateOk && !last) status = InflateBlock(z, last);
      },
      stream, 1 << 30);
  return status;
}

std::vector<Token> Literals(const std::string& text) {
  std::vector<Token> tokens;
  for (char c : text) tokens.push_back(Token::Literal(static_cast<uint8_t>(c)));
  return tokens;
}

std::vector<uint8_t> Expanded(const std::vector<Token>& tokens) {
  std::vector<uint8_t> out;
  test::Expand(tokens, out);
  return out;
}

// Literal/length lengths where every symbol has a code: 226 of 8 bits and 60 of 9.
std::vector<uint8_t> AllLiteralLengths() {
  std::vector<uint8_t> lit(286, 8);
  std::fill(lit.begin() + 226, lit.end(), 9);
  return lit;
}
// Distance lengths where every symbol has a code: 2 of 4 bits and 28 of 5.
std::vector<uint8_t> AllDistanceLengths() {
  std::vector<uint8_t> dist(30, 5);
  dist[0] = dist[1] = 4;
  return dist;
}

// ---- Streams of every shape, decoded alike by both loops ----

// Random tokens: literals of a small alphabet, matches of every length and distance,
// short distances that repeat a pattern, and the longest distance. Deflate64 adds lengths
// up to 65538, some of them longer than its window.
std::vector<Token> RandomTokens(std::mt19937& rng, size_t size, size_t produced,
                                DeflateFormat format) {
  const bool deflate64 = format == DeflateFormat::Deflate64;
  std::vector<Token> tokens;
  size_t end = produced + size;
  while (produced < end) {
    const unsigned pick = rng() % 16;
    if (pick < 7 || produced < 3) {
      tokens.push_back(Token::Literal(static_cast<uint8_t>('a' + rng() % 20)));
      ++produced;
      continue;
    }
    auto length = static_cast<unsigned>(pick == 7 ? 258 : 3 + rng() % (pick < 12 ? 20 : 256));
    if (deflate64 && pick == 7 && rng() % 2 == 0) {
      length = static_cast<unsigned>(rng() % 4 == 0 ? 65538 : 259 + rng() % (65538 - 258));
    }
    const size_t reach = std::min<size_t>(produced, deflate64 ? 65536 : 32768);
    unsigned distance;
    if (pick == 8) {
      distance = static_cast<unsigned>(1 + rng() % std::min<size_t>(reach, 7));
    } else if (pick == 9) {
      distance = static_cast<unsigned>(reach);
    } else {
      distance = 1 + static_cast<unsigned>(rng() % reach);
    }
    tokens.push_back(Token::Match(length, distance));
    produced += length;
  }
  return tokens;
}

std::vector<uint8_t> RandomStream(std::mt19937& rng, size_t size, std::vector<uint8_t>& expected,
                                  DeflateFormat format = DeflateFormat::Deflate) {
  DeflateWriter w(format);
  while (expected.size() < size) {
    const size_t block = 1 + rng() % 40000;
    const std::vector<Token> tokens = RandomTokens(rng, block, expected.size(), format);
    const size_t start = expected.size();
    test::Expand(tokens, expected);
    const bool last = expected.size() >= size;  // a long match may pass the block's size
    switch (rng() % 3) {
      case 0: {
        // Stored blocks hold at most 65535 bytes.
        const std::vector<uint8_t> bytes(expected.begin() + static_cast<ptrdiff_t>(start),
                                         expected.end());
        for (size_t i = 0; i < bytes.size(); i += 65535) {
          const size_t n = std::min<size_t>(65535, bytes.size() - i);
          w.Stored({bytes.begin() + static_cast<ptrdiff_t>(i),
                    bytes.begin() + static_cast<ptrdiff_t>(i + n)},
                   last && i + n == bytes.size());
        }
        break;
      }
      case 1:
        w.Fixed(tokens, last);
        break;
      default:
        // Codes up to 15 bits: many reach the sub-tables.
        w.Dynamic(tokens, test::RandomCompleteLengths(rng, 286, 15),
                  test::RandomCompleteLengths(
                      rng, static_cast<unsigned>(test::FixedDistanceLengths(format).size()), 15),
                  last);
    }
  }
  return w.Bytes();
}

TEST(Inflate, RandomStreamsDecodeAlikeThroughBothLoopsAndAnyInputPieces) {
  std::mt19937 rng(1951);
  for (int round = 0; round < 24; ++round) {
    const DeflateFormat format = kFormats[round % 2];
    std::vector<uint8_t> expected;
    const std::vector<uint8_t> stream =
        RandomStream(rng, 1 + rng() % (round % 2 == 0 ? 300000 : 1000000), expected, format);
    for (InflateLoop loop : kLoops) {
      for (size_t chunk : {size_t{DecodeContext::kBlockSize}, size_t{3}, size_t{100}}) {
        SCOPED_TRACE("round " + std::to_string(round) + " chunk " + std::to_string(chunk) + ", " +
                     Describe(format, loop));
        const test::Decoded out = Decode(stream, loop, {chunk}, nullptr, 1 << 30, format);
        ASSERT_EQ(out.bytes.size(), expected.size());
        ASSERT_TRUE(out.bytes == expected);
        // Full blocks of 16000 as they complete, a shorter one only at the end.
        for (size_t i = 0; i + 1 < out.blocks.size(); ++i) ASSERT_EQ(out.blocks[i], 16000u);
      }
    }
  }
}

// ---- The statuses of damaged and odd streams ----

struct StatusCase {
  const char* name;
  std::vector<uint8_t> stream;
  int status;
  DeflateFormat format = DeflateFormat::Deflate;
};

// The code-length code of DeflateWriter::Dynamic (symbols 0 to 15, 4 bits each) and the
// symbols that write the given lengths with it.
std::array<uint8_t, 19> PlainCodeLengthCode() {
  std::array<uint8_t, 19> cl{};
  std::fill(cl.begin(), cl.begin() + 16, 4);
  return cl;
}
std::vector<std::pair<unsigned, unsigned>> PlainSymbols(const std::vector<uint8_t>& lit,
                                                        const std::vector<uint8_t>& dist) {
  std::vector<std::pair<unsigned, unsigned>> symbols;
  for (uint8_t len : lit) symbols.emplace_back(len, 0);
  for (uint8_t len : dist) symbols.emplace_back(len, 0);
  return symbols;
}

// Literals behind the code a case is about: the fast loop runs only while its input margin
// lies ahead, so without them a short stream would reach only the careful loop.
std::vector<Token> WithTail(std::vector<Token> tokens) {
  for (const Token& t : Literals(std::string(64, 'x'))) tokens.push_back(t);
  return tokens;
}
// Literals before an invalid code: output that any distance up to 300 may reach, so that a
// loop which decoded the code as a match would not be stopped by the distance check instead.
std::vector<Token> WithLead(const std::vector<Token>& tokens) {
  std::vector<Token> led = Literals(std::string(300, 'y'));
  led.insert(led.end(), tokens.begin(), tokens.end());
  return led;
}

std::vector<StatusCase> StatusCases() {
  const std::vector<uint8_t> lit = AllLiteralLengths();
  const std::vector<uint8_t> dist = AllDistanceLengths();
  const std::array<uint8_t, 19> plain = PlainCodeLengthCode();
  const std::vector<Token> abc_abc = {Token::Literal('a'), Token::Literal('b'), Token::Literal('c'),
                                      Token::Match(3, 3)};
  std::vector<StatusCase> cases;

  cases.push_back({"stored LEN 0", DeflateWriter().Stored({}, true).Bytes(), kInflateOk});
  cases.push_back(
      {"stored NLEN not the complement",
       DeflateWriter().BlockHeader(true, 0).AlignToByte().Bits(5, 16).Bits(5, 16).Bytes(),
       kInflateDataError});
  cases.push_back({"block type 3", DeflateWriter().BlockHeader(true, 3).Bytes(), kInflateBadBlock});

  cases.push_back({"fixed code 286",
                   DeflateWriter().Fixed(WithTail(WithLead({Token::Symbol(286)})), true).Bytes(),
                   kInflateDataError});
  cases.push_back({"fixed code 287",
                   DeflateWriter().Fixed(WithTail(WithLead({Token::Symbol(287)})), true).Bytes(),
                   kInflateDataError});
  cases.push_back({"fixed code with the longest distance",
                   DeflateWriter()
                       .Stored(std::vector<uint8_t>(32768, 'x'), false)
                       .Fixed(WithTail({Token::Match(258, 32768)}), true)
                       .Bytes(),
                   kInflateOk});
  cases.push_back(
      {"a distance to the entry's first byte",
       DeflateWriter().Fixed(WithTail({Token::Literal('a'), Token::Match(3, 1)}), true).Bytes(),
       kInflateOk});
  cases.push_back(
      {"a distance before the entry's first byte",
       DeflateWriter().Fixed(WithTail({Token::Literal('a'), Token::Match(3, 2)}), true).Bytes(),
       kInflateDataError});

  // Deflate64's longest match and distances, and the same distance in deflate.
  const DeflateFormat deflate64 = DeflateFormat::Deflate64;
  const std::vector<uint8_t> x65535(65535, 'x');  // a stored block's most
  cases.push_back({"Deflate64: the longest length at the longest distance",
                   DeflateWriter(deflate64)
                       .Stored(x65535, false)
                       .Fixed(WithTail({Token::Literal('y'), Token::Match(65538, 65536)}), true)
                       .Bytes(),
                   kInflateOk, deflate64});
  cases.push_back({"Deflate64: a distance before the entry's first byte",
                   DeflateWriter(deflate64)
                       .Stored(x65535, false)
                       .Fixed(WithTail({Token::Match(3, 65536)}), true)
                       .Bytes(),
                   kInflateDataError, deflate64});
  cases.push_back({"distance code 30 (Deflate64's 32769) in deflate",
                   DeflateWriter(deflate64)
                       .Stored(x65535, false)
                       .Fixed(WithTail({Token::Match(3, 32769)}), true)
                       .Bytes(),
                   kInflateDataError});
  std::vector<uint8_t> dist32(32, 5);
  cases.push_back({"Deflate64: dynamic nd = 32",
                   DeflateWriter(deflate64).Dynamic(WithTail(abc_abc), lit, dist32, true).Bytes(),
                   kInflateOk, deflate64});

  cases.push_back({"dynamic nl = 287",
                   DeflateWriter().BlockHeader(true, 2).Bits(30, 5).Bits(0, 5).Bits(0, 4).Bytes(),
                   kInflateDataError});
  cases.push_back({"dynamic nd = 31",
                   DeflateWriter().BlockHeader(true, 2).Bits(0, 5).Bits(30, 5).Bits(0, 4).Bytes(),
                   kInflateDataError});

  std::vector<uint8_t> one_distance(30, 0);
  one_distance[2] = 1;  // distance 3
  cases.push_back({"a single distance code of length 1",
                   DeflateWriter().Dynamic(WithTail(abc_abc), lit, one_distance, true).Bytes(),
                   kInflateOk});
  // Its code is 0; the bit 1 is the unused half.
  DeflateWriter unused_half;
  unused_half.BlockHeader(true, 2).DynamicTables(286, 30, plain, PlainSymbols(lit, one_distance));
  const std::vector<uint32_t> lit_codes = test::CanonicalCodes(lit);
  for (const Token& t : WithLead(Literals("abc")))
    unused_half.Code(lit_codes[t.value], lit[t.value]);
  unused_half.Code(lit_codes[257], lit[257]);
  unused_half.Bits(1, 1);
  for (const Token& t : WithTail({})) unused_half.Code(lit_codes[t.value], lit[t.value]);
  cases.push_back(
      {"the unused half of a single distance code", unused_half.Bytes(), kInflateDataError});
  std::vector<uint8_t> distance_gap = one_distance;
  distance_gap[2] = 2;
  cases.push_back({"a single distance code of length 2",
                   DeflateWriter().Dynamic(abc_abc, lit, distance_gap, true).Bytes(),
                   kInflateDataError});

  const std::vector<uint8_t> no_distances(1, 0);
  cases.push_back(
      {"no distance codes, literals only",
       DeflateWriter().Dynamic(WithTail(Literals("abc")), lit, no_distances, true).Bytes(),
       kInflateOk});
  cases.push_back({"a length code without distance codes",
                   DeflateWriter()
                       .Dynamic(WithTail(WithLead({Token::Symbol(257)})), lit, no_distances, true)
                       .Bytes(),
                   kInflateDataError});

  std::vector<uint8_t> lit_gap = lit;
  lit_gap['z'] = 0;
  cases.push_back({"incomplete literal/length code",
                   DeflateWriter().Dynamic(Literals("ab"), lit_gap, dist, true).Bytes(),
                   kInflateDataError});
  std::vector<uint8_t> lit_over = lit;
  lit_over[285] = 8;
  cases.push_back({"over-subscribed literal/length code",
                   DeflateWriter()
                       .BlockHeader(true, 2)
                       .DynamicTables(286, 30, plain, PlainSymbols(lit_over, dist))
                       .Bytes(),
                   kInflateBadBlock});
  std::array<uint8_t, 19> cl_over = plain;
  cl_over[16] = 4;
  cases.push_back({"over-subscribed code-length code",
                   DeflateWriter().BlockHeader(true, 2).DynamicTables(286, 30, cl_over, {}).Bytes(),
                   kInflateBadBlock});
  std::array<uint8_t, 19> cl_gap = plain;
  cl_gap[15] = 0;
  cases.push_back({"incomplete code-length code",
                   DeflateWriter().BlockHeader(true, 2).DynamicTables(286, 30, cl_gap, {}).Bytes(),
                   kInflateDataError});

  cases.push_back(
      {"a code-length code without codes",
       DeflateWriter().BlockHeader(true, 2).DynamicTables(286, 30, {}, {}).Bits(0, 16).Bytes(),
       kInflateDataError});
  std::array<uint8_t, 19> cl_single{};
  cl_single[8] = 1;
  cases.push_back({"the unused half of a single code-length code",
                   DeflateWriter()
                       .BlockHeader(true, 2)
                       .DynamicTables(286, 30, cl_single, {{8, 0}, {8, 0}})
                       .Bits(1, 1)
                       .Bytes(),
                   kInflateDataError});

  // 0 to 14 in 4 bits, 15 and 18 in 5.
  std::array<uint8_t, 19> cl_repeat = plain;
  cl_repeat[15] = 5;
  cl_repeat[18] = 5;
  auto past_end = PlainSymbols(lit, dist);
  past_end.resize(past_end.size() - 10);
  past_end.emplace_back(18, 0);  // 11 zeros where 10 lengths remain
  cases.push_back(
      {"a repeat past nl + nd",
       DeflateWriter().BlockHeader(true, 2).DynamicTables(286, 30, cl_repeat, past_end).Bytes(),
       kInflateDataError});
  return cases;
}

TEST(Inflate, BlockStatuses) {
  for (const StatusCase& c : StatusCases()) {
    for (InflateLoop loop : kLoops) {
      EXPECT_EQ(Status(c.stream, loop, c.format), c.status)
          << c.name << " (" << Describe(c.format, loop) << ")";
    }
  }
}

TEST(Inflate, AFirstCodeLengthRepeatCopiesZero) {
  // Symbols 0 to 2 get no code from the leading repeat; 229 codes of 8 bits and 54 of 9
  // cover the other 283.
  std::vector<uint8_t> lit(286, 9);
  std::fill(lit.begin(), lit.begin() + 3, 0);
  std::fill(lit.begin() + 3, lit.begin() + 3 + 229, 8);
  const std::vector<uint8_t> dist = AllDistanceLengths();
  std::array<uint8_t, 19> cl = PlainCodeLengthCode();
  cl[15] = 5;
  cl[16] = 5;
  auto symbols = PlainSymbols(lit, dist);
  symbols.erase(symbols.begin(), symbols.begin() + 3);
  symbols.insert(symbols.begin(), std::make_pair(16u, 0u));
  const auto stream = DeflateWriter()
                          .BlockHeader(true, 2)
                          .DynamicTables(286, 30, cl, symbols)
                          .Codes(Literals("deflate"), lit, dist)
                          .Bytes();
  for (InflateLoop loop : kLoops) {
    EXPECT_EQ(Status(stream, loop), kInflateOk);
    const std::vector<uint8_t> bytes = Decode(stream, loop).bytes;
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "deflate");
  }
}

// n bytes: ten digits, then matches that repeat them.
std::vector<Token> Digits(size_t n) {
  std::vector<Token> tokens = Literals(std::string("0123456789").substr(0, n));
  for (size_t have = tokens.size(); have < n;) {
    const size_t length = std::min<size_t>(258, n - have);
    if (length < 3) {
      tokens.push_back(Token::Literal('x'));
      ++have;
      continue;
    }
    tokens.push_back(Token::Match(static_cast<unsigned>(length), 10));
    have += length;
  }
  return tokens;
}

std::vector<Token> Join(std::vector<Token> a, const std::vector<Token>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Blocks of 16000 and the rest: how n bytes go out.
std::vector<uint32_t> BlocksOf(uint32_t n) {
  std::vector<uint32_t> blocks(n / 16000, 16000);
  if (n % 16000 != 0) blocks.push_back(n % 16000);
  return blocks;
}

// Deflate64 matches longer than its window, with two literals before each: every iteration
// of the fast loop then writes more than a window, and hands on two windows at a time.
std::vector<Token> LongerThanTheWindow(int matches) {
  std::vector<Token> tokens = Literals("0123456789");
  for (int i = 0; i < matches; ++i) {
    tokens.push_back(Token::Literal('a'));
    tokens.push_back(Token::Literal(static_cast<uint8_t>('b' + i)));
    tokens.push_back(Token::Match(65538, i == 0 ? 7 : 65536 - static_cast<uint32_t>(i)));
  }
  return Join(tokens, Literals(std::string(64, '.')));
}

TEST(Inflate, TheWindowIsHandedOnWhenFullAndOutputGoesInBlocksOf16000) {
  const struct {
    const char* name;
    std::vector<Token> tokens;
    std::vector<uint32_t> blocks;
    DeflateFormat format = DeflateFormat::Deflate;
  } cases[] = {
      {"exactly 32768 bytes", Digits(32768), {16000, 16000, 768}},
      {"distance 1, length 258",
       {Token::Literal('z'), Token::Match(258, 1), Token::Literal('y')},
       {260}},
      // The match from 32760 crosses the window's end; at 251 the next one's source runs
      // from 32767 across the end to 0 and on into bytes the match itself writes.
      {"matches across the window's end",
       Join(Digits(32760), {Token::Match(258, 33), Token::Literal('-'), Token::Match(258, 252),
                            Token::Match(258, 32768)}),
       {16000, 16000, 1535}},
      {"Deflate64: exactly 65536 bytes", Digits(65536), BlocksOf(65536), DeflateFormat::Deflate64},
      {"Deflate64: matches longer than the window, across three passes of it",
       LongerThanTheWindow(9), BlocksOf(10 + 9 * 65540 + 64), DeflateFormat::Deflate64},
  };
  for (const auto& c : cases) {
    const std::vector<uint8_t> stream = DeflateWriter(c.format).Fixed(c.tokens, true).Bytes();
    for (InflateLoop loop : kLoops) {
      const test::Decoded out = Decode(stream, loop, {}, nullptr, 1 << 30, c.format);
      EXPECT_EQ(out.blocks, c.blocks) << c.name;
      EXPECT_TRUE(out.bytes == Expanded(c.tokens)) << c.name;
    }
  }
}

TEST(Inflate, ADamagedBlockDropsWhatTheWindowStillHolds) {
  // 40000 bytes: the window went out at 32768, of which 32000 were written in full blocks.
  const std::vector<Token> tokens = Join(Digits(40000), {Token::Symbol(286)});
  const std::vector<uint8_t> stream = DeflateWriter().Fixed(tokens, true).Bytes();
  const std::vector<uint8_t> expected = Expanded(tokens);
  for (InflateLoop loop : kLoops) {
    const test::Decoded out = Decode(stream, loop);
    EXPECT_EQ(out.blocks, (std::vector<uint32_t>{16000, 16000}));
    EXPECT_TRUE(std::equal(out.bytes.begin(), out.bytes.end(), expected.begin()));
  }
}

TEST(Inflate, AnEntryNeverSeesTheBytesOfAnEarlierOne) {
  DecodeContext ctx;
  for (DeflateFormat format : kFormats) {
    const auto first = DeflateWriter(format).Fixed(Digits(1000), true).Bytes();
    const auto second =
        DeflateWriter(format).Fixed({Token::Literal('a'), Token::Match(3, 5)}, true).Bytes();
    for (InflateLoop loop : kLoops) {
      EXPECT_EQ(Decode(first, loop, {}, &ctx, 1 << 30, format).bytes.size(), 1000u);
      EXPECT_TRUE(Decode(second, loop, {}, &ctx, 1 << 30, format).blocks.empty());
    }
  }
}

TEST(Inflate, BytesPastTheEntryAreNeverRead) {
  std::mt19937 rng(5);
  for (DeflateFormat format : kFormats) {
    std::vector<uint8_t> expected;
    const std::vector<uint8_t> stream = RandomStream(rng, 100000, expected, format);
    const auto size = static_cast<int32_t>(stream.size());
    for (InflateLoop loop : kLoops) {
      SCOPED_TRACE(Describe(format, loop));
      std::vector<uint8_t> got[2];
      for (int fill = 0; fill < 2; ++fill) {
        std::vector<uint8_t> followed = stream;
        followed.insert(followed.end(), 64, fill == 0 ? 0x00 : 0xFF);
        // Whole: the bytes after the last block do not matter.
        EXPECT_TRUE(Decode(followed, loop, {3, size}, nullptr, 1 << 30, format).bytes == expected);
        // Cut short: what follows the entry's end does not change what is decoded.
        got[fill] = Decode(followed, loop, {3, size - 20}, nullptr, 200000, format).bytes;
      }
      EXPECT_TRUE(got[0] == got[1]);
    }
  }
}

// Past its last byte an entry's last byte is repeated only to fill the lookahead. A stream
// that decodes those bits is damaged and ends there: the one byte 0xE2 (a fixed block whose
// codes then repeat for ever) would otherwise fill the whole stated size.
TEST(Inflate, NoOutputIsMadeFromBitsPastTheEnd) {
  for (DeflateFormat format : kFormats) {
    for (InflateLoop loop : kLoops) {
      const test::Decoded out = Decode({0xE2}, loop, {}, nullptr, 1 << 24, format);
      EXPECT_FALSE(out.bigger_than);
      EXPECT_TRUE(out.bytes.empty());
    }
  }
}

}  // namespace
