// Method 1, Shrunk (PKWARE APPNOTE section 5.1): LZW with codes of 9 to 13 bits. Code 256 is
// a control code: sub-code 1 widens the codes by one bit, sub-code 2 frees every leaf code
// (PartialClear), so that new strings reuse the lowest freed codes.
//
// The tables live in SlideBuffer: the prefix table (8193 signed 16-bit entries, -1 = free;
// entry 8192 stays free and stops the search for the next free code), the suffix table and
// the output stack on which a string is assembled from its last byte backwards.
//
// Walking a prefix chain costs a dependent load per byte. So the decoder writes its output
// into a history buffer first (handing it on in blocks of 16000, as PutByte would) and keeps,
// for every code whose string is fixed, where that string last appeared there: such a
// string is copied in one piece. A string is fixed unless its chain meets an undefined code,
// whose bytes depend on the codes decoded just before (a code defined with a prefix that
// PartialClear had just freed). Those, and strings older than the history, are walked.
//
// Damaged data can ask for more than the tables hold: a code size above 13, or a string
// longer than the stack (which also catches a chain of undefined codes that never reaches a
// byte, and a prefix chain that loops). The decode then ends at once; the bytes decoded so
// far are written and the CRC verdict rejects the entry.
#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include "decode/bit_reader.h"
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
constexpr uint32_t kStackSize = 8192;  // also the longest string decoded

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

  const uint8_t* StackEnd() const { return stack_ + kStackSize; }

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

// Copies n bytes from src to dst, the source ending at or before dst, inside one buffer with
// 32 bytes of room behind both. Short strings, the common case, move as one 32-byte piece
// loaded before it is stored.
inline void CopyString(uint8_t* dst, const uint8_t* src, uint32_t n) {
  if (n > 32) {
    std::memcpy(dst, src, n);
    return;
  }
  uint8_t piece[32];
  std::memcpy(piece, src, 32);
  std::memcpy(dst, piece, 32);
}

// The entry's output since the last slide, handed on to the DecodeContext in blocks of
// 16000, with where each code's fixed string was last written. Positions count from the
// entry's first byte.
class History {
 public:
  explicit History(DecodeContext& ctx)
      : ctx_(ctx),
        buffer_(std::make_unique_for_overwrite<uint8_t[]>(kBufferSize)),
        where_(std::make_unique_for_overwrite<uint32_t[]>(kCodeLimit)),
        length_(std::make_unique_for_overwrite<uint16_t[]>(kCodeLimit)) {}

  uint32_t Pos() const { return pos_; }

  // Appends the string of a defined code from its last appearance; false when it is not
  // fixed or has slid out.
  bool AppendCode(uint32_t code) {
    const uint32_t n = length_[code];
    if (n == 0) return false;
    Reserve();
    if (where_[code] < base_) return false;
    CopyString(At(pos_), At(where_[code]), n);
    Advance(n);
    return true;
  }

  // Appends the n bytes written last and then their first byte once more (KwKwK).
  void AppendRepeat(uint32_t n) {
    Reserve();
    CopyString(At(pos_), At(pos_ - n), n);
    *At(pos_ + n) = *At(pos_);
    Advance(n + 1);
  }

  void Append(const uint8_t* data, uint32_t n) {
    Reserve();
    std::memcpy(At(pos_), data, n);
    Advance(n);
  }

  uint8_t FirstByteAt(uint32_t where) const { return buffer_[where - base_]; }

  // The string of `code` was just written at `where`.
  void Seen(uint32_t code, uint32_t where) { where_[code] = where; }

  // `code` is defined as the previous string (n - 1 bytes at `where`) plus the first byte of
  // the string after it.
  void Define(uint32_t code, uint32_t where, uint32_t n, bool fixed) {
    where_[code] = where;
    length_[code] = fixed && n <= kStackSize ? static_cast<uint16_t>(n) : 0;
  }

  bool IsFixed(uint32_t code) const { return code < kControlCode || length_[code] != 0; }

  // Hands on what is not yet handed on, and flushes the output.
  void Finish() {
    HandOn(pos_ - handed_on_);
    ctx_.FlushOutput();
  }

 private:
  static constexpr uint32_t kBufferSize = 262144;
  static constexpr uint32_t kKept = 65536;  // history kept by a slide
  static constexpr uint32_t kSlack = 32;    // CopyString's overshoot

  uint8_t* At(uint32_t pos) { return buffer_.get() + (pos - base_); }

  // Makes room for the longest string and CopyString's overshoot.
  void Reserve() {
    if (pos_ - base_ + kStackSize + 1 + kSlack > kBufferSize) Slide();
  }

  void Advance(uint32_t n) {
    pos_ += n;
    while (pos_ - handed_on_ >= DecodeContext::kBlockSize) HandOn(DecodeContext::kBlockSize);
  }

  void Slide() {
    const uint32_t new_base = pos_ - kKept;
    std::memmove(buffer_.get(), At(new_base), kKept);
    base_ = new_base;
  }

  // Moves n bytes to OutputBuffer, which is empty at every block boundary.
  void HandOn(uint32_t n) {
    std::memcpy(ctx_.OutputBuffer.get(), At(handed_on_), n);
    ctx_.OutputPos = n;
    ctx_.OutputCount = static_cast<uint16_t>(n);
    handed_on_ += n;
    ctx_.FlushOutput();
  }

  DecodeContext& ctx_;
  std::unique_ptr<uint8_t[]> buffer_;  // holds positions base_ to pos_
  std::unique_ptr<uint32_t[]> where_;
  std::unique_ptr<uint16_t[]> length_;  // 0: not fixed
  uint32_t base_ = 0;
  uint32_t pos_ = 0;
  uint32_t handed_on_ = 0;
};

}  // namespace

void Unshrink(DecodeContext& ctx) {
  ShrinkTables tables(ctx.SlideBuffer.get());
  History history(ctx);
  unsigned code_size = kInitialCodeSize;
  uint32_t next_free = kFirstFreeCode;

  BitReader in(ctx);
  const auto read_code = [&] {
    in.Refill(kMaxCodeSize);
    return in.Take(code_size);
  };

  uint32_t old = read_code();
  if (in.Overrun()) {
    ctx.FlushOutput();
    return;
  }
  uint8_t last = static_cast<uint8_t>(old);
  history.Append(&last, 1);
  uint32_t old_where = 0;  // where the previous string was written

  for (;;) {
    uint32_t code = read_code();
    while (code == kControlCode && !in.Overrun()) {
      const uint32_t sub = read_code();
      if (sub == kSubCodeWider) {
        if (++code_size > kMaxCodeSize) break;
      } else if (sub == kSubCodePartialClear) {
        next_free = tables.PartialClear(next_free);
      }
      code = read_code();
    }
    // The input ends where a code would need more bits than it has left.
    if (in.Overrun() || code_size > kMaxCodeSize) break;

    const uint32_t where = history.Pos();
    const bool old_fixed = !tables.IsFree(old) && history.IsFixed(old);
    bool copied = false;
    if (code >= kFirstFreeCode) {
      if (!tables.IsFree(code)) {
        copied = history.AppendCode(code);
      } else if (old_fixed && where - old_where < kStackSize) {
        history.AppendRepeat(where - old_where);
        copied = true;
      }
    }
    if (copied) {
      last = history.FirstByteAt(where);
    } else {
      bool fixed = false;
      const uint8_t* string = tables.Expand(code, old, last, fixed);
      if (string == nullptr) break;
      history.Append(string, static_cast<uint32_t>(tables.StackEnd() - string));
      if (fixed && code >= kFirstFreeCode) history.Seen(code, where);
    }

    if (next_free < kCodeLimit) {
      // The new code is the previous string and this one's first byte, written just now in
      // one piece; fixed if the previous code still stands for a fixed string.
      history.Define(next_free, old_where, where - old_where + 1, old_fixed);
      next_free = tables.Define(next_free, old, last);
    }
    old = code;
    old_where = where;
  }
  history.Finish();
}
