/*
 * Converts between code page 1251 bytes and UTF-16 one character at a time, through the shared
 * table of the upper 128 byte values, writing '?' wherever a character has no counterpart.
 */
#include "ui/win32/wide_text.h"

#include <algorithm>

#include "platform/codepage_tables.h"

namespace ui::win32 {

std::wstring Wide(std::string_view cp1251) {
  std::wstring out;
  out.reserve(cp1251.size());
  for (unsigned char b : cp1251) {
    // Bytes below 0x80 are the same in both encodings; a zero entry in the table marks a byte with
    // no character.
    const char16_t u = b < 0x80 ? b : platform::codepage::kCp1251ToUnicode[b - 0x80];
    out += static_cast<wchar_t>(u != 0 ? u : u'?');
  }
  return out;
}

std::string Narrow(std::wstring_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  const auto* begin = platform::codepage::kCp1251ToUnicode;
  for (wchar_t c : utf16) {
    if (c < 0x80) {
      out += static_cast<char>(c);
      continue;
    }
    // A linear search of the 128 entries: the index of the first match, added to 0x80, is the
    // byte.
    const auto* found = std::find(begin, begin + 128, static_cast<char16_t>(c));
    out += found != begin + 128 ? static_cast<char>(0x80 + (found - begin)) : '?';
  }
  return out;
}

}  // namespace ui::win32
