/*
 * Builds the fixed-size language dialog with two radio choices and one button that closes it with
 * mrOk. The constructor sets English texts and the English selection; OnFormCreate then replaces
 * them according to the system's user-interface language. Double-clicking either choice closes the
 * window, and ChooseLanguage reads which button is checked once it has closed.
 */
#include "language/language_window.h"

#include "platform/locale.h"

LanguageWindow::LanguageWindow() {
  SetBorderStyle(ui::TBorderStyle::bsDialog);
  SetBorderIcons(ui::biSystemMenu);
  SetPosition(ui::TPosition::poScreenCenter);
  // The Russian charset lets the Cyrillic captions set in OnFormCreate show.
  Font() = {"Arial", 11, false, false, ui::clWindowText, ui::kRussianCharset};
  SetClientSize(212, 149);
  SetCaption("Language");
  // Asked before any other window is shown: no hidden window owns it.
  SetUnowned(true);

  frame_ = new ui::TBevel(this);
  frame_->SetBounds(9, 8, 193, 92);
  question_label_ = new ui::TLabel(this);
  question_label_->SetBounds(32, 16, 0, 0);
  question_label_->SetAutoSize(true);
  question_label_->SetCaption("Select a language:");
  english_button_ = new ui::TRadioButton(this);
  english_button_->SetBounds(40, 41, 113, 17);
  english_button_->SetCaption("&English");
  // Only the starting state: OnFormCreate checks the Russian button instead when the interface
  // language is Russian.
  english_button_->SetChecked(true);
  english_button_->OnDblClick.Bind(this, &LanguageWindow::OnChoiceDoubleClick);
  russian_button_ = new ui::TRadioButton(this);
  russian_button_->SetBounds(40, 69, 113, 17);
  russian_button_->SetCaption("&Russian");
  russian_button_->OnDblClick.Bind(this, &LanguageWindow::OnChoiceDoubleClick);
  ok_button_ = new ui::TButton(this);
  ok_button_->SetBounds(69, 114, 75, 25);
  ok_button_->SetCaption("OK");
  ok_button_->SetDefault(true);
  ok_button_->SetCancel(true);
  ok_button_->SetModalResult(ui::mrOk);
  SetActiveControl(english_button_);

  OnCreate.Bind(this, &LanguageWindow::OnFormCreate);
}

// The window's own texts and the preselected answer follow the user-interface language,
// not the locale that decided to ask.
void LanguageWindow::OnFormCreate(ui::TObject*) {
  // Both buttons have the window as parent, so checking one unchecks the other.
  if (platform::SystemLocale().SystemDefaultUILanguage() == platform::kLangRussian) {
    question_label_->SetCaption("Выберите язык:");
    russian_button_->SetCaption("&Русский");
    russian_button_->SetChecked(true);
    SetActiveControl(russian_button_);
  } else {
    question_label_->SetCaption("Select a language:");
    russian_button_->SetCaption("&Russian");
    english_button_->SetChecked(true);
    SetActiveControl(english_button_);
  }
  // Set after the branch because the English caption is the same in both cases.
  english_button_->SetCaption("&English");
}

void LanguageWindow::OnChoiceDoubleClick(ui::TObject*) {
  // The first click of the double-click has already checked that button, so closing keeps it as
  // the answer; the modal result is not what ChooseLanguage looks at.
  Close();
}
