#include <windows.h>

#include "platform/locale.h"

namespace platform {

namespace {

class Win32Locale : public Locale {
 public:
  std::string LocaleInfo(uint32_t locale, uint32_t type) override {
    char buf[100] = {};
    if (GetLocaleInfoA(locale, type, buf, sizeof buf) == 0) return "";
    return std::string(buf);
  }
  uint16_t SystemDefaultUILanguage() override { return GetSystemDefaultUILanguage(); }
};

}  // namespace

Locale& NativeLocale() {
  static Win32Locale locale;
  return locale;
}

}  // namespace platform
