// The texts of the platform's standard dialogs (message boxes, the directory dialog),
// settable so that they follow the interface language. Each starts with its English text.
#pragma once

#include <string>

namespace ui {

enum class StdText {
  DirNotExistCreate,  // directory dialog: the question for a typed directory that is missing
  DirCaption,
  DirNameLabel,
  DrivesLabel,
  DirectoriesLabel,
  FilesLabel,
  NetworkButton,
  StockCancel,  // the directory dialog's Cancel
  StockYes,
  StockNo,
  CaptionWarning,  // message box captions by kind
  CaptionError,
  CaptionInformation,
  CaptionConfirm,
  ButtonCancel,  // message box buttons
  ButtonYes,
  ButtonNo,
  ButtonRetry,
  ButtonIgnore,
  Count
};

const std::string& GetStdText(StdText which);
void SetStdText(StdText which, std::string text);
// Back to the English texts (tests).
void ResetStdTexts();

}  // namespace ui
