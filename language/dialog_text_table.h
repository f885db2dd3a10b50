// The platform's standard dialog texts in the interface language.
#pragma once

#include <array>

#include "ui/dialog_texts.h"

struct DialogTextRow {
  ui::StdText role;
  const char* ru;  // UTF-8 in the source, converted when applied
  const char* en;
};

extern const std::array<DialogTextRow, 19> DialogTextTable;

// Sets every text of the table in the current language; run by SetLanguage.
void ApplyDialogTexts();
