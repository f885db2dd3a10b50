// Text services that Windows would give: here only our own tables, and a fixed case folding.
#include <optional>

#include "platform/system_code_page.h"
#include "platform/text.h"

namespace platform {

namespace {

// Capitals for the letters an installer of Russian and Western names meets: ASCII, Latin-1,
// Latin Extended-A and Cyrillic.
char32_t FoldCase(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 32;
  if (c < 0x80) return c;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
  if (c == 0xFF) return 0x178;
  if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return c & ~char32_t{1};
  if (((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) && c % 2 == 0) return c - 1;
  if (c >= 0x430 && c <= 0x44F) return c - 32;
  if (c >= 0x450 && c <= 0x45F) return c - 80;
  return c;
}

}  // namespace

namespace system_code_page {

unsigned AnsiCodePage() {
  return kCodePageCyrillic;
}

std::optional<std::u16string> Decode(std::string_view, unsigned) {
  return std::nullopt;
}

std::optional<std::string> Encode(std::u16string_view, unsigned, bool*) {
  return std::nullopt;
}

int CompareText(std::string_view a, std::string_view b) {
  size_t i = 0;
  size_t j = 0;
  while (i < a.size() && j < b.size()) {
    const char32_t ca = FoldCase(NextCodePoint(a, i));
    const char32_t cb = FoldCase(NextCodePoint(b, j));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return (i < a.size()) - (j < b.size());
}

std::string TextKey(std::string_view text) {
  // Three bytes per folded code point, most significant first: byte order is code point order.
  std::string key;
  key.reserve(text.size() * 3);
  size_t at = 0;
  while (at < text.size()) {
    const char32_t c = FoldCase(NextCodePoint(text, at));
    key += static_cast<char>(c >> 16);
    key += static_cast<char>((c >> 8) & 0xFF);
    key += static_cast<char>(c & 0xFF);
  }
  return key;
}

}  // namespace system_code_page

}  // namespace platform
