/*
 * Keeps one settable string per StdText, indexed by the enum's value, in an array built from the
 * English table on first use. Get and Set reach it through at(), so an index out of range throws.
 */
#include "ui/dialog_texts.h"

#include <array>

namespace ui {

namespace {

constexpr std::array<const char*, static_cast<size_t>(StdText::Count)> kEnglish = {
    "The specified directory does not exist. Create it?",
    "Select Directory",
    "Directory &Name:",
    "D&rives:",
    "&Directories:",
    "&Files: (*.*)",
    "Ne&twork...",
    "Cancel",
    "&Yes",
    "&No",
    "Warning",
    "Error",
    "Information",
    "Confirm",
    "Cancel",
    "&Yes",
    "&No",
    "&Retry",
    "&Ignore",
};

std::array<std::string, kEnglish.size()>& Texts() {
  // The copy is made once, on the first call from any of the three functions.
  static std::array<std::string, kEnglish.size()> texts = [] {
    std::array<std::string, kEnglish.size()> t;
    for (size_t i = 0; i < t.size(); ++i) t[i] = kEnglish[i];
    return t;
  }();
  return texts;
}

}  // namespace

const std::string& GetStdText(StdText which) {
  return Texts().at(static_cast<size_t>(which));
}

void SetStdText(StdText which, std::string text) {
  Texts().at(static_cast<size_t>(which)) = std::move(text);
}

void ResetStdTexts() {
  // Each entry is copied back from the English table, undoing every SetStdText.
  for (size_t i = 0; i < kEnglish.size(); ++i) Texts()[i] = kEnglish[i];
}

}  // namespace ui
