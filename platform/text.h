// Text inside the program is UTF-8. The code pages live only at the edges: archive names
// stored the old way, files whose format is ANSI text, the Windows API (see win32/wide.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Code pages with tables of our own, converted alike on every platform.
constexpr unsigned kCodePageDosCyrillic = 866;  // the OEM code page of a Russian system
constexpr unsigned kCodePageCyrillic = 1251;    // the ANSI code page of a Russian system
constexpr unsigned kCodePageWestern = 1252;     // the ANSI code page of an English system

// The code point that starts at `at` in UTF-8 text, moving `at` past it; U+FFFD for a broken
// sequence, an overlong form, a surrogate or a value beyond Unicode.
char32_t NextCodePoint(std::string_view utf8, size_t& at);

// UTF-8 and UTF-16; a broken UTF-8 sequence or a lone surrogate becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

// Bytes of a code page to UTF-8 and back. Bytes the page leaves unassigned, and characters
// it lacks, become "?". Pages without a table of ours are the system's business (Win32).
std::string CodePageToUtf8(std::string_view bytes, unsigned code_page);
std::string Utf8ToCodePage(std::string_view utf8, unsigned code_page);
// Whether every character of `utf8` has a byte in the code page.
bool CodePageHolds(std::string_view utf8, unsigned code_page);

// Names stored in an archive without the UTF-8 mark: code page 866, as archives made on a
// Russian Windows hold them, whatever the running system.
std::string OemNameToUtf8(std::string_view bytes);

// The running system's ANSI code page: GetACP on Win32, 1251 elsewhere. A test may set
// another to play a system in another language; 0 returns to the system's.
unsigned AnsiCodePage();
void SetAnsiCodePage(unsigned code_page);
std::string AnsiToUtf8(std::string_view bytes);
std::string Utf8ToAnsi(std::string_view utf8);
bool AnsiHolds(std::string_view utf8);

// CompareString with the user's default locale and case folding: <0, 0, >0. Elsewhere than
// Win32: code points compared with Latin and Cyrillic letters folded to capitals.
int CompareTextLocale(std::string_view a, std::string_view b);
// The identity of a text under CompareTextLocale, made once per text for hash and ordered
// containers: two texts compare equal exactly when their keys are equal, and keys compared as
// bytes order as the texts do. Keys are for comparing only, never for showing or storing.
std::string TextLocaleKey(std::string_view text);
// How many texts CompareTextLocale and TextLocaleKey have been given since the program started
// (both texts of a comparison count as one): the look-up work, which tests hold against the
// number of paths.
uint64_t TextLocaleCalls();

// The platform's LowerCase/UpperCase/CompareText: ASCII letters only.
std::string AsciiLower(std::string_view text);
std::string AsciiUpper(std::string_view text);
int CompareTextAscii(std::string_view a, std::string_view b);
// The platform's Trim: blanks and control characters go from both ends.
std::string TrimText(std::string_view text);

// Splits at CR LF, CR or LF; a final line ending adds no empty line.
std::vector<std::string> SplitLines(std::string_view text);

}  // namespace platform
