// What the system adds to our own text tables (realised per platform, used by text.cpp).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::system_code_page {

// The ANSI code page the system runs with.
unsigned AnsiCodePage();
// Conversions through a code page we have no table of; nullopt when the system has none
// either. `holds`, when given, tells whether every character found a byte.
std::optional<std::u16string> Decode(std::string_view bytes, unsigned code_page);
std::optional<std::string> Encode(std::u16string_view text, unsigned code_page, bool* holds);
// CompareTextLocale and TextLocaleKey as the system answers them.
int CompareText(std::string_view a, std::string_view b);
std::string TextKey(std::string_view text);

}  // namespace platform::system_code_page
