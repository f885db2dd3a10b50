#include "language/QV4LocaleS.h"
#include "language/SelectLangU.h"
#include "platform/locale.h"
#include "platform/text.h"

namespace {
std::string current_language;
}

const std::string& Language() {
  return current_language;
}

std::string SystemLanguage() {
  const std::string name = platform::SystemLocale().LocaleInfo(platform::kLocaleSystemDefault,
                                                               platform::kLocaleEnglishLanguage);
  if (name == "Russian") return "ru";
  if (name == "Chinese (Simplified)") return "ch";
  return "en";
}

std::string ChooseLanguage() {
  TSelLangForm form;
  form.DoCreate();
  form.ShowModal();
  return form.RadioButton1->Checked() ? "en" : "ru";
}

void SetLanguage(const std::string& code) {
  const std::string lower = platform::AsciiLower(code);
  if ((lower != "ru" && lower != "en") || lower == current_language) return;
  current_language = lower;
  ApplyDialogTexts();
}

std::string PickText(std::string_view ru, std::string_view en) {
  return std::string(current_language == "ru" ? ru : en);
}

std::string PickUtf8(std::string_view ru_utf8, std::string_view en) {
  return current_language == "ru" ? platform::Utf8ToCp1251(ru_utf8) : std::string(en);
}

void ResetLanguage() {
  current_language.clear();
}
