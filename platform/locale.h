// The system's locale settings that decide the interface language.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

constexpr uint32_t kLocaleSystemDefault = 0x0800;    // LOCALE_SYSTEM_DEFAULT
constexpr uint32_t kLocaleEnglishLanguage = 0x1001;  // LOCALE_SENGLANGUAGE
constexpr uint16_t kLangRussian = 0x0419;

class Locale {
 public:
  virtual ~Locale() = default;
  // GetLocaleInfo with a buffer of 100 characters; empty when the call fails.
  virtual std::string LocaleInfo(uint32_t locale, uint32_t type) = 0;
  // GetSystemDefaultUILanguage.
  virtual uint16_t SystemDefaultUILanguage() = 0;
};

Locale& SystemLocale();
// Installs `locale` (not owned); nullptr returns to the real one.
void SetLocale(Locale* locale);
Locale& NativeLocale();

}  // namespace platform
