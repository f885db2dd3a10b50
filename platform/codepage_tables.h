#pragma once

namespace platform::codepage {
extern const char16_t kCp1251ToUnicode[128];
extern const unsigned char kCp866ToCp1251[128];
}  // namespace platform::codepage
