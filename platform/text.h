// Text in the ANSI code page (1251 for the Russian texts): conversions and comparisons.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Our own converters, identical on every platform.
std::string Cp1251ToUtf8(std::string_view text);
// Characters that code page 1251 lacks become "?".
std::string Utf8ToCp1251(std::string_view text);
std::string Cp866ToCp1251(std::string_view text);

// Between the running system's ANSI code page and UTF-8 (for files that must hold any name);
// characters the ANSI code page lacks become "?". Elsewhere than Win32 the ANSI page is 1251.
std::string AnsiToUtf8(std::string_view text);
std::string Utf8ToAnsi(std::string_view text);

// OemToChar (named apart from windows.h's OemToAnsi macro): a name stored in the OEM code page to
// the ANSI code page. Win32 asks the system; elsewhere the OEM page is 866 and the ANSI page 1251.
std::string OemToAnsiText(std::string_view text);

// CompareString with the user's default locale and case folding: <0, 0, >0.
int CompareTextLocale(std::string_view a, std::string_view b);

// The platform's LowerCase/UpperCase/CompareText: ASCII letters only.
std::string AsciiLower(std::string_view text);
std::string AsciiUpper(std::string_view text);
int CompareTextAscii(std::string_view a, std::string_view b);
// The platform's Trim: blanks and control characters go from both ends.
std::string TrimText(std::string_view text);

// Splits at CR LF, CR or LF; a final line ending adds no empty line.
std::vector<std::string> SplitLines(std::string_view text);

}  // namespace platform
