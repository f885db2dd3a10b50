/*
 * Keeps the interface language in one file-level string that only SetLanguage sets and only
 * ResetLanguage clears; PickText chooses texts from it. SystemLanguage and ChooseLanguage only
 * return a code, and nothing is stored until SetLanguage.
 */
#include "language/language_choice.h"

#include "config/bilingual.h"
#include "language/dialog_text_table.h"
#include "language/language_window.h"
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
  // Exact match on the English name, letter case included; any other name gives "en".
  if (name == "Russian") return "ru";
  if (name == "Chinese (Simplified)") return "ch";
  return "en";
}

std::string ChooseLanguage() {
  LanguageWindow window;
  window.DoCreate();
  window.ShowModal();
  // Read after ShowModal returns, whichever way the window was closed.
  return window.english_button_->Checked() ? "en" : "ru";
}

void SetLanguage(const std::string& code) {
  const std::string lower = platform::AsciiLower(code);
  // Unknown codes, "ch" included, are ignored and the previous language stays. Setting the same
  // code again does not reapply the texts.
  if ((lower != "ru" && lower != "en") || lower == current_language) return;
  current_language = lower;
  ApplyDialogTexts();
}

std::string PickText(std::string_view ru, std::string_view en) {
  return Bilingual(current_language)(ru, en);
}

void ResetLanguage() {
  current_language.clear();
}
