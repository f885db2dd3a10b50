// The interface language: decided once at startup (on a Russian system by asking), and the
// picker of bilingual texts.
#pragma once

#include <string>
#include <string_view>

// "ru" or "en"; empty until the first SetLanguage.
const std::string& Language();
// "ru", "ch" or "en" from the English name of the system default locale's language.
std::string SystemLanguage();
// Asks with the language window: "en" when English is selected as it closes, else "ru".
std::string ChooseLanguage();
// Takes "ru" or "en" in any letter case; a change applies the dialog texts.
void SetLanguage(const std::string& code);
// The Russian text when the language is "ru", otherwise the English one.
std::string PickText(std::string_view ru, std::string_view en);
// Forget the language (tests).
void ResetLanguage();
