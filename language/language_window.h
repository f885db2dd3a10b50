// The language window: English or Russian, asked once at startup on a Russian system.
#pragma once

#include "ui/forms.h"

class LanguageWindow : public ui::TForm {
 public:
  LanguageWindow();

  ui::TBevel* frame_;
  ui::TLabel* question_label_;
  ui::TRadioButton* english_button_;
  ui::TRadioButton* russian_button_;
  // Default and cancel button at once: Enter and Esc both close the window.
  ui::TButton* ok_button_;

 private:
  void OnFormCreate(ui::TObject* sender);
  void OnChoiceDoubleClick(ui::TObject* sender);
};
