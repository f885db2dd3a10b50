// Method 1, Shrunk (PKWARE APPNOTE section 5.1): LZW with codes of 9 to 13 bits. Code 256 is
// a control code: sub-code 1 widens the codes by one bit, sub-code 2 frees every leaf code
// (PartialClear), so that new strings reuse the lowest freed codes.
//
// The tables live in SlideBuffer: the prefix table (8193 signed 16-bit entries, -1 = free;
// entry 8192 stays free and stops the search for the next free code), the suffix table and
// the output stack on which a string is assembled from its last byte backwards.
//
// Walking a prefix chain costs a dependent load per byte. So the decoder also keeps its
// recent output and, for every code whose string is fixed, where that string last appeared
// there: such a string is copied in one piece. A string is fixed unless its chain meets an
// undefined code, whose bytes depend on the codes decoded just before (a code defined with a
// prefix that PartialClear had just freed). Those, and strings older than the recent output,
// are walked.
//
// Damaged data can ask for more than the tables hold: a code size above 13, or a string
// longer than the stack (which also catches a chain of undefined codes that never reaches a
// byte, and a prefix chain that loops). The decode then ends at once; the bytes decoded so
// far are written and the CRC verdict rejects the entry.
#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include "decode/decoders.h"

namespace {

constexpr uint32_t kControlCode = 256;
constexpr uint32_t kFirstFreeCode = 257;
constexpr uint32_t kCodeLimit = 8192;  // codes 0 to 8191
constexpr unsigned kInitialCodeSize = 9;
constexpr unsigned kMaxCodeSize = 13;
constexpr uint32_t kSubCodeWider = 1;
constexpr uint32_t kSubCodePartialClear = 2;
constexpr int16_t kFree = -1;

constexpr uint32_t kSuffixOffset = 16390;
constexpr uint32_t kStackOffset = 24585;
constexpr uint32_t kStackSize = 8192;
constexpr uint32_t kRingSize = 65536;

class ShrinkTables {
 public:
  explicit ShrinkTables(uint8_t* slide)
      : prefix_(reinterpret_cast<int16_t*>(slide)),
        suffix_(slide + kSuffixOffset),
        stack_(slide + kStackOffset) {
    for (uint32_t c = 0; c < 256; ++c) {
      prefix_[c] = 0;
      suffix_[c] = static_cast<uint8_t>(c);
    }
    std::fill(prefix_ + kControlCode, prefix_ + kCodeLimit + 1, kFree);
    std::fill(suffix_ + kControlCode, suffix_ + kCodeLimit, uint8_t{0});
  }

  bool IsFree(uint32_t code) const { return prefix_[code] == kFree; }

  // Builds the string of `code` on the stack, from its end; `last` is the first byte of the
  // previous string and becomes the first byte of this one. `fixed` tells whether the chain
  // met no undefined code. Returns the string's start, or nullptr when it would not fit.
  const uint8_t* Expand(uint32_t code, uint32_t old, uint8_t& last, bool& fixed) {
    uint8_t* sp = stack_ + kStackSize;
    fixed = true;
    // The code about to be defined (KwKwK) is the previous string plus its first byte;
    // further undefined codes in a chain are taken the same way.
    while (code >= kFirstFreeCode) {
      if (sp == stack_) return nullptr;
      const int16_t prefix = prefix_[code];
      if (prefix == kFree) {
        *--sp = last;
        code = old;
        fixed = false;
      } else {
        *--sp = suffix_[code];
        code = static_cast<uint32_t>(prefix);
      }
    }
    if (sp == stack_) return nullptr;
    last = suffix_[code];
    *--sp = last;
    return sp;
  }

  uint8_t* StackEnd() const { return stack_ + kStackSize; }

  // Defines `code` as the string of `old` plus `last`; returns the next free code above it.
  uint32_t Define(uint32_t code, uint32_t old, uint8_t last) {
    prefix_[code] = static_cast<int16_t>(old);
    suffix_[code] = last;
    return NextFree(code + 1);
  }

  // Frees every code below `next_free` that no other code there has as its prefix, and
  // returns the lowest free code. (A flag per code in place of a mark in bit 15 of each
  // prefix: two passes instead of three.)
  uint32_t PartialClear(uint32_t next_free) {
    std::array<uint8_t, kCodeLimit> referenced{};
    for (uint32_t c = kFirstFreeCode; c < next_free; ++c) {
      referenced[static_cast<uint16_t>(prefix_[c]) & (kCodeLimit - 1)] = 1;  // all defined
    }
    for (uint32_t c = kFirstFreeCode; c < next_free; ++c) {
      prefix_[c] = referenced[c] != 0 ? prefix_[c] : kFree;  // no branch: vectorised
    }
    return NextFree(kFirstFreeCode);
  }

 private:
  uint32_t NextFree(uint32_t from) const {
    while (!IsFree(from)) ++from;  // entry kCodeLimit is free
    return from;
  }

  int16_t* prefix_;
  uint8_t* suffix_;
  uint8_t* stack_;
};

// Recent output (a ring of kRingSize bytes) and where each code's fixed string last appeared
// in it, counted in bytes from the entry's start.
class StringCache {
 public:
  StringCache()
      : ring_(std::make_unique_for_overwrite<uint8_t[]>(kRingSize)),
        where_(std::make_unique_for_overwrite<uint32_t[]>(kCodeLimit)),
        length_(std::make_unique_for_overwrite<uint16_t[]>(kCodeLimit)) {}

  uint32_t Pos() const { return pos_; }

  // Copies the string of a defined code to the end of `stack`; nullptr when it is not fixed
  // or no longer in the ring. Codes below 257 are single bytes and never looked up here.
  const uint8_t* Find(uint32_t code, uint8_t* stack_end, uint32_t& n) const {
    n = length_[code];
    // The whole string must still be in the ring after n more bytes are written.
    if (n == 0 || where_[code] + kRingSize < pos_ + n) return nullptr;
    return Copy(where_[code], n, stack_end - n);
  }

  // The n bytes output at `where` and then `last` once more; nullptr when that would not fit
  // on the stack.
  const uint8_t* Repeat(uint32_t where, uint32_t n, uint8_t last, uint8_t* stack_end,
                        uint32_t& total) const {
    if (n >= kStackSize) return nullptr;
    total = n + 1;
    stack_end[-1] = last;
    return Copy(where, n, stack_end - total);
  }

  // The string of `code` was just output at `where`.
  void Seen(uint32_t code, uint32_t where) { where_[code] = where; }

  // `code` is defined as the previous string (n - 1 bytes at `where`, fixed or not) plus the
  // first byte of the string after it.
  void Define(uint32_t code, uint32_t where, uint32_t n, bool fixed) {
    where_[code] = where;
    length_[code] = fixed && n <= kStackSize ? static_cast<uint16_t>(n) : 0;
  }

  bool IsFixed(uint32_t code) const { return code < kControlCode || length_[code] != 0; }

  void Append(const uint8_t* data, uint32_t n) {
    const uint32_t at = pos_ & (kRingSize - 1);
    const uint32_t first = std::min(n, kRingSize - at);
    std::memcpy(ring_.get() + at, data, first);
    std::memcpy(ring_.get(), data + first, n - first);
    pos_ += n;
  }

 private:
  const uint8_t* Copy(uint32_t where, uint32_t n, uint8_t* to) const {
    const uint32_t from = where & (kRingSize - 1);
    const uint32_t first = std::min(n, kRingSize - from);
    std::memcpy(to, ring_.get() + from, first);
    std::memcpy(to + first, ring_.get(), n - first);
    return to;
  }

  std::unique_ptr<uint8_t[]> ring_;
  std::unique_ptr<uint32_t[]> where_;
  std::unique_ptr<uint16_t[]> length_;  // 0: not fixed
  uint32_t pos_ = 0;
};

// Appends n bytes to the output, flushing every full block as PutByte would.
void PutBytes(DecodeContext& ctx, const uint8_t* data, uint32_t n) {
  while (n > 0) {
    const uint32_t m = std::min<uint32_t>(n, DecodeContext::kBlockSize - ctx.OutputCount);
    std::memcpy(ctx.OutputBuffer.get() + ctx.OutputPos, data, m);
    data += m;
    n -= m;
    ctx.OutputPos += m;
    ctx.OutputCount = static_cast<uint16_t>(ctx.OutputCount + m);
    if (ctx.OutputCount == DecodeContext::kBlockSize) ctx.FlushOutput();
  }
}

}  // namespace

void Unshrink(DecodeContext& ctx) {
  ShrinkTables tables(ctx.SlideBuffer.get());
  StringCache cache;
  unsigned code_size = kInitialCodeSize;
  uint32_t next_free = kFirstFreeCode;

  uint32_t old = ctx.ReadBits(code_size);
  if (ctx.InputEnded) {
    ctx.FlushOutput();
    return;
  }
  uint8_t last = static_cast<uint8_t>(old);
  ctx.PutByte(last);
  cache.Append(&last, 1);
  uint32_t old_where = 0;  // where the previous string was output

  for (;;) {
    uint32_t code = ctx.ReadBits(code_size);
    if (ctx.InputEnded) break;
    while (code == kControlCode) {
      const uint32_t sub = ctx.ReadBits(code_size);
      if (sub == kSubCodeWider) {
        if (++code_size > kMaxCodeSize) break;
      } else if (sub == kSubCodePartialClear) {
        next_free = tables.PartialClear(next_free);
      }
      code = ctx.ReadBits(code_size);
      if (ctx.InputEnded) break;
    }
    if (ctx.InputEnded || code_size > kMaxCodeSize) break;

    const uint32_t where = cache.Pos();
    uint32_t n = 0;
    const uint8_t* string = nullptr;
    if (code >= kFirstFreeCode) {
      if (!tables.IsFree(code)) {
        string = cache.Find(code, tables.StackEnd(), n);
      } else if (!tables.IsFree(old) && cache.IsFixed(old)) {
        // KwKwK: the previous string, output just before, and its own first byte.
        string = cache.Repeat(old_where, where - old_where, last, tables.StackEnd(), n);
      }
    }
    if (string != nullptr) {
      last = string[0];
    } else {
      bool fixed = false;
      string = tables.Expand(code, old, last, fixed);
      if (string == nullptr) break;
      n = static_cast<uint32_t>(tables.StackEnd() - string);
      if (fixed && code >= kFirstFreeCode) cache.Seen(code, where);
    }
    PutBytes(ctx, string, n);
    cache.Append(string, n);

    if (next_free < kCodeLimit) {
      // The new code is the previous string and this one's first byte, output just now in
      // one piece; fixed if the previous code still stands for a fixed string.
      const bool fixed = !tables.IsFree(old) && cache.IsFixed(old);
      cache.Define(next_free, old_where, cache.Pos() - old_where - n + 1, fixed);
      next_free = tables.Define(next_free, old, last);
    }
    old = code;
    old_where = where;
  }
  ctx.FlushOutput();
}
