#include <algorithm>

#include "platform/text.h"

namespace platform {

namespace {
// Case folding of code page 1251: ASCII letters and the Cyrillic block.
unsigned char FoldCp1251(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
  if (c >= 0xE0) return static_cast<unsigned char>(c - 32);
  if (c == 0xB8) return 0xA8;  // ё
  return c;
}
}  // namespace

std::string AnsiToUtf8(std::string_view text) {
  return Cp1251ToUtf8(text);
}

std::string Utf8ToAnsi(std::string_view text) {
  return Utf8ToCp1251(text);
}

std::string OemToAnsiText(std::string_view text) {
  return Cp866ToCp1251(text);
}

int CompareTextLocale(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const int ca = FoldCp1251(static_cast<unsigned char>(a[i]));
    const int cb = FoldCp1251(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca - cb;
  }
  return static_cast<int>(a.size()) - static_cast<int>(b.size());
}

}  // namespace platform
