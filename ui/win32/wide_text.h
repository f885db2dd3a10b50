// Our texts are code page 1251 bytes; the W functions take UTF-16. Converted here
// explicitly, whatever the system's ANSI code page is.
#pragma once

#include <string>
#include <string_view>

namespace ui::win32 {

std::wstring Wide(std::string_view cp1251);
std::string Narrow(std::wstring_view utf16);

}  // namespace ui::win32
