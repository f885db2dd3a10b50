/*
 * Answers locale queries through the Win32 national language functions. LocaleInfo returns an
 * empty string when GetLocaleInfoW fails, and NativeLocale hands out one shared instance.
 */
#include <windows.h>

#include "platform/locale.h"
#include "platform/win32/wide.h"

namespace platform {

namespace {

class Win32Locale : public Locale {
 public:
  std::string LocaleInfo(uint32_t locale, uint32_t type) override {
    wchar_t buf[100] = {};
    if (GetLocaleInfoW(locale, type, buf, 100) == 0) return "";
    return win32::Narrow(buf);
  }
  uint16_t SystemDefaultUILanguage() override { return GetSystemDefaultUILanguage(); }
};

}  // namespace

Locale& NativeLocale() {
  static Win32Locale locale;
  return locale;
}

}  // namespace platform
