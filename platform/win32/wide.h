// The W functions of Windows take UTF-16; the program's text is UTF-8. Converted here.
#pragma once

#include <string>
#include <string_view>

namespace platform::win32 {

std::wstring Wide(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);

// A path as the file functions take it: past MAX_PATH a full path gets the "\\?\" form that
// lifts the limit, where the system allows it.
std::wstring WidePath(std::string_view utf8_path);

}  // namespace platform::win32
