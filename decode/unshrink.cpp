// Method 1, Shrunk (PKWARE APPNOTE section 5.1): LZW with codes of 9 to 13 bits. Code 256 is
// a control code: sub-code 1 widens the codes by one bit, sub-code 2 frees every leaf code
// (PartialClear), so that new strings reuse the lowest freed codes.
//
// The tables live in SlideBuffer: the prefix table (8193 signed 16-bit entries, -1 = free;
// entry 8192 stays free and stops the search for the next free code), the suffix table and
// the output stack on which a string is assembled from its last byte backwards.
//
// Damaged data can ask for more than the tables hold: a code size above 13, or a string
// longer than the stack (which also catches a chain of undefined codes that never reaches a
// byte, and a prefix chain that loops). The decode then ends at once; the bytes decoded so
// far are written and the CRC verdict rejects the entry.
#include <algorithm>
#include <cstring>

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
constexpr uint16_t kUnreferenced = 0x8000;  // mark of PartialClear on a prefix

constexpr uint32_t kSuffixOffset = 16390;
constexpr uint32_t kStackOffset = 24585;
constexpr uint32_t kStackSize = 8192;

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
  // previous string and becomes the first byte of this one. Returns the string's start, or
  // nullptr when it would not fit on the stack.
  const uint8_t* Expand(uint32_t code, uint32_t old, uint8_t& last) {
    uint8_t* sp = stack_ + kStackSize;
    // The code about to be defined (KwKwK) is the previous string plus its first byte;
    // further undefined codes in a chain are taken the same way.
    while (code >= kFirstFreeCode) {
      if (sp == stack_) return nullptr;
      if (IsFree(code)) {
        *--sp = last;
        code = old;
      } else {
        *--sp = suffix_[code];
        code = static_cast<uint32_t>(prefix_[code]);
      }
    }
    if (sp == stack_) return nullptr;
    last = suffix_[code];
    *--sp = last;
    return sp;
  }

  const uint8_t* StackEnd() const { return stack_ + kStackSize; }

  // Defines `code` as the string of `old` plus `last`; returns the next free code above it.
  uint32_t Define(uint32_t code, uint32_t old, uint8_t last) {
    prefix_[code] = static_cast<int16_t>(old);
    suffix_[code] = last;
    return NextFree(code + 1);
  }

  // Frees every code below `next_free` that no other code there has as its prefix, and
  // returns the lowest free code.
  uint32_t PartialClear(uint32_t next_free) {
    auto* marks = reinterpret_cast<uint16_t*>(prefix_);
    for (uint32_t c = kFirstFreeCode; c < next_free; ++c) marks[c] |= kUnreferenced;
    for (uint32_t c = kFirstFreeCode; c < next_free; ++c) {
      const uint32_t p = marks[c] & ~kUnreferenced;
      // Only codes below next_free carry a mark; clearing bit 15 of a free code above would
      // turn it into a defined one.
      if (p >= kFirstFreeCode && p < next_free) marks[p] &= static_cast<uint16_t>(~kUnreferenced);
    }
    for (uint32_t c = kFirstFreeCode; c < next_free; ++c) {
      if (marks[c] & kUnreferenced) prefix_[c] = kFree;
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
  unsigned code_size = kInitialCodeSize;
  uint32_t next_free = kFirstFreeCode;

  uint32_t old = ctx.ReadBits(code_size);
  if (ctx.InputEnded) {
    ctx.FlushOutput();
    return;
  }
  uint8_t last = static_cast<uint8_t>(old);
  ctx.PutByte(last);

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

    const uint8_t* string = tables.Expand(code, old, last);
    if (string == nullptr) break;
    PutBytes(ctx, string, static_cast<uint32_t>(tables.StackEnd() - string));

    if (next_free < kCodeLimit) next_free = tables.Define(next_free, old, last);
    old = code;
  }
  ctx.FlushOutput();
}
