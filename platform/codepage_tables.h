/*
 * Three 128-entry char16_t tables, one for each single-byte code page named.
 */
#pragma once

namespace platform::codepage {
extern const char16_t kCp1251ToUnicode[128];
extern const char16_t kCp1252ToUnicode[128];
extern const char16_t kCp866ToUnicode[128];
}  // namespace platform::codepage
