// Method 12, bzip2 (PKWARE APPNOTE 5.7; the stream format of bzip2 1.0): blocks of up to
// 900000 bytes, each the Burrows-Wheeler transform of run-length coded data, coded as
// move-to-front indices with runs of index 0 in a bijective base-2 count (RUNA, RUNB), under
// two to six Huffman tables chosen per group of 50 symbols. Bits are read most significant
// first.
//
// Per block: the symbols are decoded into `tt` (the last column of the sorted rotations),
// then the inverse transform links every position to the next one in the upper 24 bits of
// tt, and the walk along those links undoes the first run-length stage (four equal bytes
// followed by a count of further copies) straight into the output.
//
// The stored block and stream CRCs are not checked: the entry's CRC-32 is the verdict. A
// block marked randomised (written only by bzip2 0.9.0, before 1998) is not decoded. Damaged
// data ends the decode at the first rule it breaks; the blocks before it are written.
#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <new>

#include "decode/decoders.h"

namespace {

constexpr uint64_t kBlockMagic = 0x314159265359;
constexpr uint64_t kEndMagic = 0x177245385090;
constexpr uint32_t kBlockUnit = 100000;
constexpr int kMinTables = 2;
constexpr int kMaxTables = 6;
constexpr int kGroupSize = 50;
constexpr int kMaxCodeLength = 20;
// More selectors than a 900000-byte block can use are read and dropped.
constexpr int kMaxSelectors = 18002;
constexpr int kMaxAlphabet = 258;  // RUNA, RUNB, up to 255 indices, end of block
constexpr uint32_t kRunA = 0;
constexpr uint32_t kRunB = 1;

// Most significant bit first, on a 64-bit accumulator whose next bit is its top bit. Past
// the end of the entry's bytes zeros come in; Overrun() tells when any of them was taken.
class MsbBitReader {
 public:
  explicit MsbBitReader(DecodeContext& ctx) : ctx_(ctx) {}

  // At least 56 bits visible afterwards (zeros beyond the input).
  void Refill() {
    while (count_ <= 56) {
      uint16_t byte = 0;
      if (!ctx_.NextByte(byte)) ++missing_;
      bits_ |= static_cast<uint64_t>(byte) << (56 - count_);
      count_ += 8;
    }
  }
  uint32_t Peek(int n) const { return static_cast<uint32_t>(bits_ >> (64 - n)); }
  void Drop(int n) {
    bits_ <<= n;
    count_ -= n;
  }
  // Up to 32 bits.
  uint32_t Take(int n) {
    if (count_ < n) Refill();
    const uint32_t v = n == 0 ? 0 : Peek(n);
    Drop(n);
    return v;
  }
  uint64_t Take48() {
    const uint64_t high = Take(24);
    return high << 24 | Take(24);
  }
  bool Overrun() const { return missing_ * 8 > count_; }
  // The bits up to the next byte boundary (a new stream starts there).
  void AlignToByte() { Drop(count_ % 8); }
  // Whole bytes of input remain that were not made up.
  bool AtEnd() {
    if (count_ < 8) Refill();
    return missing_ * 8 >= count_;
  }

 private:
  DecodeContext& ctx_;
  uint64_t bits_ = 0;
  int count_ = 0;
  int missing_ = 0;
};

// One canonical Huffman code of a block: codes are given to the symbols in order of length,
// and within a length in symbol order. Codes of up to kFastBits bits are found by one table
// look-up, longer ones by their length's range.
class HuffmanCode {
 public:
  static constexpr int kFastBits = 10;

  // False when the lengths promise more codes than there are bit patterns.
  bool Build(const uint8_t* lengths, int symbols) {
    std::array<int, kMaxCodeLength + 2> count{};
    for (int s = 0; s < symbols; ++s) ++count[lengths[s]];
    int offset = 0;
    uint32_t code = 0;
    for (int len = 1; len <= kMaxCodeLength; ++len) {
      first_code_[len] = code;
      first_index_[len] = offset;
      count_[len] = count[len];
      code += static_cast<uint32_t>(count[len]);
      if (code > (1u << len)) return false;
      offset += count[len];
      code <<= 1;
    }
    std::array<int, kMaxCodeLength + 2> next{};
    for (int len = 1; len <= kMaxCodeLength; ++len) next[len] = first_index_[len];
    for (int s = 0; s < symbols; ++s) sorted_[next[lengths[s]]++] = static_cast<uint16_t>(s);
    fast_.fill(0);
    for (int len = 1; len <= kFastBits; ++len) {
      for (int i = 0; i < count_[len]; ++i) {
        const uint32_t start = (first_code_[len] + static_cast<uint32_t>(i)) << (kFastBits - len);
        const auto entry = static_cast<uint16_t>(
            sorted_[static_cast<size_t>(first_index_[len]) + static_cast<size_t>(i)] | len << 9);
        std::fill_n(fast_.begin() + start, 1u << (kFastBits - len), entry);
      }
    }
    return true;
  }

  // The symbol at the reader's position, or -1 for a bit pattern that is no code.
  int Decode(MsbBitReader& in) const {
    in.Refill();
    const uint16_t entry = fast_[in.Peek(kFastBits)];
    if (entry != 0) {
      in.Drop(entry >> 9);
      return entry & 0x1FF;
    }
    const uint32_t v = in.Peek(kMaxCodeLength);
    for (int len = kFastBits + 1; len <= kMaxCodeLength; ++len) {
      const uint32_t code = v >> (kMaxCodeLength - len);
      if (code - first_code_[len] < static_cast<uint32_t>(count_[len])) {
        in.Drop(len);
        return sorted_[static_cast<size_t>(first_index_[len]) + code - first_code_[len]];
      }
    }
    return -1;
  }

 private:
  std::array<uint16_t, 1u << kFastBits> fast_{};  // symbol | length << 9; 0 = longer code
  std::array<uint32_t, kMaxCodeLength + 1> first_code_{};
  std::array<int, kMaxCodeLength + 1> first_index_{};
  std::array<int, kMaxCodeLength + 1> count_{};
  std::array<uint16_t, kMaxAlphabet> sorted_{};
};

class Bzip2Decoder {
 public:
  Bzip2Decoder(DecodeContext& ctx, std::unique_ptr<uint32_t[]> tt)
      : ctx_(ctx), in_(ctx), tt_(std::move(tt)) {}

  // Blocks of up to `block_limit` bytes until the stream's end record; false on damaged
  // data.
  bool DecodeStream(uint32_t block_limit) {
    block_limit_ = block_limit;
    for (;;) {
      const uint64_t magic = in_.Take48();
      in_.Take(32);  // the block's or the stream's CRC
      if (magic == kEndMagic) return !in_.Overrun();
      if (magic != kBlockMagic || !DecodeBlock()) return false;
    }
  }

  MsbBitReader& Input() { return in_; }

 private:
  bool DecodeBlock() {
    if (in_.Take(1) != 0) return false;  // randomised
    const uint32_t orig_ptr = in_.Take(24);
    uint8_t symbol_to_byte[256] = {};
    int in_use = 0;
    const uint32_t ranges = in_.Take(16);
    for (int r = 0; r < 16; ++r) {
      if ((ranges & (0x8000u >> r)) == 0) continue;
      const uint32_t bytes = in_.Take(16);
      for (int b = 0; b < 16; ++b) {
        if ((bytes & (0x8000u >> b)) != 0)
          symbol_to_byte[in_use++] = static_cast<uint8_t>(r * 16 + b);
      }
    }
    if (in_use == 0) return false;
    const int alphabet = in_use + 2;
    const int tables = static_cast<int>(in_.Take(3));
    if (tables < kMinTables || tables > kMaxTables) return false;
    const int selectors = static_cast<int>(in_.Take(15));
    if (selectors == 0 || !ReadSelectors(selectors, tables)) return false;
    for (int t = 0; t < tables; ++t) {
      if (!ReadCodeLengths(codes_[t], alphabet)) return false;
    }
    uint32_t n = 0;
    if (!ReadSymbols(symbol_to_byte, in_use, std::min(selectors, kMaxSelectors), n)) return false;
    if (in_.Overrun() || orig_ptr >= n) return false;
    return WriteBlock(orig_ptr, n);
  }

  // Move-to-front coded table numbers, each in unary.
  bool ReadSelectors(int selectors, int tables) {
    uint8_t order[kMaxTables] = {};
    for (int t = 0; t < tables; ++t) order[t] = static_cast<uint8_t>(t);
    for (int i = 0; i < selectors; ++i) {
      int j = 0;
      while (in_.Take(1) != 0) {
        if (++j >= tables) return false;
      }
      const uint8_t table = order[j];
      std::memmove(order + 1, order, static_cast<size_t>(j));
      order[0] = table;
      if (i < kMaxSelectors) selectors_[static_cast<size_t>(i)] = table;
    }
    return !in_.Overrun();
  }

  // A 5-bit start length, then per symbol: while a 1 bit comes, the next bit says +1 (0) or
  // -1 (1); a 0 bit ends the symbol's length.
  bool ReadCodeLengths(HuffmanCode& code, int alphabet) {
    uint8_t lengths[kMaxAlphabet] = {};
    int len = static_cast<int>(in_.Take(5));
    for (int s = 0; s < alphabet; ++s) {
      for (;;) {
        if (len < 1 || len > kMaxCodeLength || in_.Overrun()) return false;
        if (in_.Take(1) == 0) break;
        len += in_.Take(1) == 0 ? 1 : -1;
      }
      lengths[s] = static_cast<uint8_t>(len);
    }
    return code.Build(lengths, alphabet);
  }

  // The block's bytes (the last column) into the low bytes of tt, `n` of them, with the count
  // of each byte value.
  bool ReadSymbols(const uint8_t* symbol_to_byte, int in_use, int selectors, uint32_t& n) {
    uint8_t mtf[256] = {};
    for (int i = 0; i < in_use; ++i) mtf[i] = static_cast<uint8_t>(i);
    counts_.fill(0);
    const auto end_of_block = static_cast<uint32_t>(in_use + 1);
    uint32_t run = 0;
    uint32_t run_weight = 1;
    int group = 0;
    int left_in_group = 0;
    const HuffmanCode* code = nullptr;
    for (;;) {
      if (left_in_group == 0) {
        if (group >= selectors) return false;
        code = &codes_[selectors_[static_cast<size_t>(group++)]];
        left_in_group = kGroupSize;
      }
      --left_in_group;
      const int decoded = code->Decode(in_);
      if (decoded < 0) return false;
      const auto sym = static_cast<uint32_t>(decoded);
      if (sym == kRunA || sym == kRunB) {
        // Bijective base 2: RUNA adds the weight, RUNB twice the weight.
        run += run_weight << sym;
        run_weight <<= 1;
        if (run > block_limit_) return false;
        continue;
      }
      if (run > 0) {
        if (run > block_limit_ - n) return false;
        const uint8_t byte = symbol_to_byte[mtf[0]];
        counts_[byte] += run;
        for (uint32_t i = 0; i < run; ++i) tt_[n + i] = byte;
        n += run;
        run = 0;
        run_weight = 1;
      }
      if (sym == end_of_block) return true;
      if (n >= block_limit_ || in_.Overrun()) return false;
      const uint32_t index = sym - 1;
      const uint8_t front = mtf[index];
      std::memmove(mtf + 1, mtf, index);
      mtf[0] = front;
      const uint8_t byte = symbol_to_byte[front];
      ++counts_[byte];
      tt_[n++] = byte;
    }
  }

  // The inverse transform, then the walk that undoes the first run-length stage.
  bool WriteBlock(uint32_t orig_ptr, uint32_t n) {
    uint32_t next[256];
    uint32_t sum = 0;
    for (int b = 0; b < 256; ++b) {
      next[b] = sum;
      sum += counts_[static_cast<size_t>(b)];
    }
    uint32_t* tt = tt_.get();
    for (uint32_t i = 0; i < n; ++i) tt[next[tt[i] & 0xFF]++] |= i << 8;
    uint8_t* out = ctx_.OutputBuffer.get();
    uint32_t at = ctx_.OutputPos;
    uint32_t pos = tt[orig_ptr] >> 8;
    int same = 0;
    uint32_t last = 256;
    for (uint32_t i = 0; i < n; ++i) {
      const uint32_t entry = tt[pos];
      pos = entry >> 8;
      const uint32_t byte = entry & 0xFF;
      if (same == 4) {
        // A count of further copies of the last byte.
        for (uint32_t k = 0; k < byte; ++k) {
          out[at++] = static_cast<uint8_t>(last);
          if (at == DecodeContext::kBlockSize) at = Flush(at);
        }
        same = 0;
        last = 256;
        continue;
      }
      same = byte == last ? same + 1 : 1;
      last = byte;
      out[at++] = static_cast<uint8_t>(byte);
      if (at == DecodeContext::kBlockSize) at = Flush(at);
    }
    ctx_.OutputPos = at;
    ctx_.OutputCount = static_cast<uint16_t>(at);
    return true;
  }

  uint32_t Flush(uint32_t at) {
    ctx_.OutputPos = at;
    ctx_.OutputCount = static_cast<uint16_t>(at);
    ctx_.FlushOutput();
    return 0;
  }

  DecodeContext& ctx_;
  MsbBitReader in_;
  std::unique_ptr<uint32_t[]> tt_;
  uint32_t block_limit_ = 0;
  std::array<HuffmanCode, kMaxTables> codes_;
  std::array<uint8_t, kMaxSelectors> selectors_{};
  std::array<uint32_t, 256> counts_{};
};

// "BZh" and the block size in hundreds of kilobytes, '1' to '9'; 0 when absent.
uint32_t ReadStreamHeader(MsbBitReader& in) {
  if (in.Take(24) != 0x425A68) return 0;
  const uint32_t level = in.Take(8);
  if (level < '1' || level > '9' || in.Overrun()) return 0;
  return (level - '0') * kBlockUnit;
}

}  // namespace

void Bunzip2(DecodeContext& ctx) {
  std::unique_ptr<Bzip2Decoder> decoder;
  try {
    // Room for the largest block any level allows; never zeroed, as only decoded bytes are
    // read from it.
    decoder = std::make_unique<Bzip2Decoder>(
        ctx, std::unique_ptr<uint32_t[]>(new uint32_t[9 * kBlockUnit]));
  } catch (const std::bad_alloc&) {
    return;
  }
  MsbBitReader& in = decoder->Input();
  for (uint32_t block_limit = ReadStreamHeader(in); block_limit != 0;
       block_limit = ReadStreamHeader(in)) {
    if (!decoder->DecodeStream(block_limit)) break;
    // Streams may follow one another (parallel compressors write one per piece).
    in.AlignToByte();
    if (in.AtEnd()) break;
  }
  ctx.FlushOutput();
}
