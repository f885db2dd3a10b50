/*
 * Converts between UTF-8, UTF-16 and single-byte code pages, and provides ASCII case helpers,
 * trimming and line splitting. Pages 866, 1251 and 1252 use tables of their upper halves; other
 * pages go to system_code_page, and the 1251 table stands in when that has no answer. The ANSI
 * page is cached after its first query, and locale comparisons pass through while counting calls.
 */
#include "platform/text.h"

#include <algorithm>
#include <atomic>

#include "platform/codepage_tables.h"
#include "platform/system_code_page.h"

namespace platform {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Bumped once per CompareTextLocale or TextLocaleKey call; only the running total is read.
std::atomic<uint64_t> text_locale_calls{0};

// Chooses 1 to 4 bytes by range and spreads the bits across them; for example, 0xE9 becomes 0xC3
// 0xA9. Callers pass code points no higher than 0x10FFFF.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

char AsciiLowerChar(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}
char AsciiUpperChar(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

// Each table holds the UTF-16 values of bytes 0x80 to 0xFF, indexed by the byte minus 0x80, with 0
// marking an unassigned byte.
const char16_t* TableOf(unsigned code_page) {
  switch (code_page) {
    case kCodePageDosCyrillic:
      return codepage::kCp866ToUnicode;
    case kCodePageCyrillic:
      return codepage::kCp1251ToUnicode;
    case kCodePageWestern:
      return codepage::kCp1252ToUnicode;
    default:
      return nullptr;
  }
}

// The byte of `c` in the table's page; 0 when it has none.
char ByteOf(const char16_t* table, char32_t c) {
  if (c < 0x80) return static_cast<char>(c);
  // The search covers the 128 entries; the cast cuts values above 0xFFFF down, so the next line
  // also requires c <= 0xFFFF before it accepts a match.
  const auto* found = std::find(table, table + 128, static_cast<char16_t>(c));
  return c <= 0xFFFF && c != 0 && found != table + 128 ? static_cast<char>(0x80 + (found - table))
                                                       : '\0';
}

std::string Encode(std::string_view utf8, unsigned code_page, bool* holds) {
  if (holds != nullptr) *holds = true;
  const char16_t* table = TableOf(code_page);
  if (table == nullptr) {
    // Pages without a table of our own go to the system first; when it has none either, the 1251
    // table stands in.
    if (auto bytes = system_code_page::Encode(Utf8ToUtf16(utf8), code_page, holds)) return *bytes;
    table = codepage::kCp1251ToUnicode;
  }
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    const char32_t c = NextCodePoint(utf8, i);
    // NUL passes through as byte 0, so for any other character a 0 from ByteOf means there is no
    // byte, and '?' is written instead.
    const char b = c == 0 ? '\0' : ByteOf(table, c);
    if (b == '\0' && c != 0 && holds != nullptr) *holds = false;
    out += b == '\0' && c != 0 ? '?' : b;
  }
  return out;
}

unsigned ansi_code_page = 0;  // 0 until asked or set: the system's

}  // namespace

// Requires at < utf8.size(). For example, C3 A9 gives c = 0x03 << 6 | 0x29 = 0xE9, and at moves
// forward by 2.
char32_t NextCodePoint(std::string_view utf8, size_t& at) {
  const auto lead = static_cast<unsigned char>(utf8[at++]);
  if (lead < 0x80) return lead;
  size_t extra = 0;
  char32_t c = 0;
  char32_t least = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1, c = lead & 0x1F, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, c = lead & 0x0F, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, c = lead & 0x07, least = 0x10000;
  } else {
    return kReplacement;
  }
  for (size_t k = 0; k < extra; ++k) {
    // A missing continuation byte leaves at on the offending byte, so the next call reads that
    // byte as a new lead.
    if (at >= utf8.size() || (static_cast<unsigned char>(utf8[at]) & 0xC0) != 0x80) {
      return kReplacement;
    }
    c = c << 6 | (static_cast<unsigned char>(utf8[at++]) & 0x3F);
  }
  // Overlong forms, surrogates and values beyond Unicode are not characters.
  if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return kReplacement;
  return c;
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    const char32_t c = NextCodePoint(utf8, i);
    if (c < 0x10000) {
      out += static_cast<char16_t>(c);
    } else {
      // For U+1F600, 0xF600 remains after subtracting 0x10000, giving a high half of 0xD800 + 0x3D
      // = 0xD83D and a low half of 0xDC00 + 0x200 = 0xDE00.
      out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (size_t i = 0; i < utf16.size(); ++i) {
    char32_t c = utf16[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
        utf16[i + 1] <= 0xDFFF) {
      // The ++i consumes the low half; 0xD83D 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 =
      // 0x1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (utf16[++i] - 0xDC00);
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = kReplacement;
    }
    AppendUtf8(out, c);
  }
  return out;
}

std::string CodePageToUtf8(std::string_view bytes, unsigned code_page) {
  const char16_t* table = TableOf(code_page);
  if (table == nullptr) {
    if (auto text = system_code_page::Decode(bytes, code_page)) return Utf16ToUtf8(*text);
    table = codepage::kCp1251ToUnicode;
  }
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char b : bytes) {
    const char16_t u = b < 0x80 ? b : table[b - 0x80];
    // A 0 table entry marks an unassigned byte, which becomes '?'; byte 0 itself maps to NUL.
    AppendUtf8(out, u != 0 || b == 0 ? u : u'?');
  }
  return out;
}

std::string Utf8ToCodePage(std::string_view utf8, unsigned code_page) {
  return Encode(utf8, code_page, nullptr);
}

bool CodePageHolds(std::string_view utf8, unsigned code_page) {
  bool holds = true;
  Encode(utf8, code_page, &holds);
  return holds;
}

std::string OemNameToUtf8(std::string_view bytes) {
  return CodePageToUtf8(bytes, kCodePageDosCyrillic);
}

unsigned AnsiCodePage() {
  // The system's page is asked for once and then cached; SetAnsiCodePage(0) clears the cache, so
  // the next call asks again.
  if (ansi_code_page == 0) ansi_code_page = system_code_page::AnsiCodePage();
  return ansi_code_page;
}

void SetAnsiCodePage(unsigned code_page) {
  ansi_code_page = code_page;
}

std::string AnsiToUtf8(std::string_view bytes) {
  return CodePageToUtf8(bytes, AnsiCodePage());
}

std::string Utf8ToAnsi(std::string_view utf8) {
  return Utf8ToCodePage(utf8, AnsiCodePage());
}

bool AnsiHolds(std::string_view utf8) {
  return CodePageHolds(utf8, AnsiCodePage());
}

int CompareTextLocale(std::string_view a, std::string_view b) {
  text_locale_calls.fetch_add(1, std::memory_order_relaxed);
  return system_code_page::CompareText(a, b);
}

std::string TextLocaleKey(std::string_view text) {
  text_locale_calls.fetch_add(1, std::memory_order_relaxed);
  return system_code_page::TextKey(text);
}

uint64_t TextLocaleCalls() {
  return text_locale_calls.load(std::memory_order_relaxed);
}

std::string AsciiLower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), AsciiLowerChar);
  return out;
}

std::string AsciiUpper(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), AsciiUpperChar);
  return out;
}

// Returns the difference of the first bytes that differ after ASCII upper-casing, or else the
// difference in length: "abc" against "ABD" gives -1, and "ab" against "abc" gives -1.
int CompareTextAscii(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const int ca = static_cast<unsigned char>(AsciiUpperChar(a[i]));
    const int cb = static_cast<unsigned char>(AsciiUpperChar(b[i]));
    if (ca != cb) return ca - cb;
  }
  return static_cast<int>(a.size()) - static_cast<int>(b.size());
}

std::string TrimText(std::string_view text) {
  // Every byte up to 0x20 is trimmed, while UTF-8 bytes of 0x80 and above always stay because of
  // the unsigned cast.
  const auto kept = [](char c) { return static_cast<unsigned char>(c) > ' '; };
  const auto first = std::find_if(text.begin(), text.end(), kept);
  // base() points one past the last kept byte; when nothing is kept, first is end and last is
  // begin, so the result is empty.
  const auto last = std::find_if(text.rbegin(), text.rend(), kept).base();
  return first < last ? std::string(first, last) : std::string();
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = std::min(text.find_first_of("\r\n", start), text.size());
    lines.emplace_back(text.substr(start, end - start));
    start = end;
    // CR followed by LF is one break, but LF followed by CR is two: "a\n\rb" gives "a", "", "b",
    // while "a\r\nb\n" gives "a", "b".
    if (start < text.size() && text[start] == '\r') ++start;
    if (start < text.size() && text[start] == '\n') ++start;
  }
  return lines;
}

}  // namespace platform
