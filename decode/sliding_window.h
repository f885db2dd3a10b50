// The circular output window of unreduce (16384 bytes) and explode (32768 bytes) at the start
// of SlideBuffer. It hands itself on through FlushWindow each time it fills.
//
// During the first pass through the window, positions at or beyond the write position hold
// bytes of earlier entries (or of other decoders' tables); a match that reaches there yields
// zeros, so nothing of them can leak into this entry's output.
#pragma once

#include <cstdint>

#include "decode/decode_context.h"

class SlidingWindow {
 public:
  // `size` is a power of two no larger than DecodeContext::kWindowSize.
  SlidingWindow(DecodeContext& ctx, uint32_t size)
      : ctx_(ctx), data_(ctx.SlideBuffer.get()), size_(size) {}

  void Put(uint8_t c) {
    data_[pos_++] = c;
    if (pos_ == size_) Wrap();
  }

  // Appends n bytes copied from window position d (taken modulo the size), in increasing
  // order, so that a source just behind the write position repeats its pattern.
  void CopyMatch(uint32_t d, uint32_t n);

  // Hands on the bytes written since the last wrap.
  void Flush() { ctx_.FlushWindow(pos_); }

  uint32_t Pos() const { return pos_; }

  // For runs of bytes written in place: Room() bytes may be stored from Data() + Pos(), then
  // Advance() with their count.
  uint8_t* Data() { return data_; }
  uint32_t Room() const { return size_ - pos_; }
  void Advance(uint32_t n) {
    pos_ += n;
    if (pos_ == size_) Wrap();
  }

 private:
  void Wrap() {
    ctx_.FlushWindow(size_);
    pos_ = 0;
    first_pass_ = false;
  }

  DecodeContext& ctx_;
  uint8_t* data_;
  uint32_t size_;
  uint32_t pos_ = 0;
  bool first_pass_ = true;
};
