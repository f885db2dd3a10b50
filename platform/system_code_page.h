// What the system adds to our own code page tables (realised per platform, used by text.cpp).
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

}  // namespace platform::system_code_page
