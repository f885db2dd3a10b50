#include "decode/sliding_window.h"

#include <algorithm>
#include <cstring>

namespace {

// Fills m bytes at dst with the pattern of the `distance` bytes before it. Each memcpy takes
// as much of the pattern as is already in place, so the piece doubles every round.
void RepeatPattern(uint8_t* dst, uint32_t distance, uint32_t m) {
  const uint8_t* src = dst - distance;
  while (m > 0) {
    const uint32_t k = std::min<uint32_t>(m, static_cast<uint32_t>(dst - src));
    std::memcpy(dst, src, k);
    dst += k;
    m -= k;
  }
}

}  // namespace

void SlidingWindow::CopyMatch(uint32_t d, uint32_t n) {
  // Pieces end where either the source or the destination reaches the end of the window.
  while (n > 0) {
    d &= size_ - 1;
    const uint32_t m = std::min(size_ - std::max(d, pos_), n);
    n -= m;
    uint8_t* dst = data_ + pos_;
    if (d >= pos_) {
      if (first_pass_) {
        std::memset(dst, 0, m);  // before the entry's first byte
      } else {
        std::memmove(dst, data_ + d, m);  // the source runs ahead of the destination
      }
    } else if (pos_ - d >= m) {
      std::memcpy(dst, data_ + d, m);
    } else {
      RepeatPattern(dst, pos_ - d, m);
    }
    pos_ += m;
    d += m;
    if (pos_ == size_) Wrap();
  }
}
