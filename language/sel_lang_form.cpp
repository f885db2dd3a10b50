// The language window.
#include "language/SelectLangU.h"
#include "platform/locale.h"
#include "platform/text.h"

TSelLangForm::TSelLangForm() {
  SetBorderStyle(ui::TBorderStyle::bsDialog);
  SetBorderIcons(ui::biSystemMenu);
  SetPosition(ui::TPosition::poScreenCenter);
  // The font uses the Russian charset, matching the CP1251 captions set in FormCreate.
  Font() = {"Arial", 11, false, false, ui::clWindowText, ui::kRussianCharset};
  SetClientSize(212, 149);
  SetCaption("Language");

  Bevel1 = new ui::TBevel(this);
  Bevel1->SetBounds(9, 8, 193, 92);
  Label1 = new ui::TLabel(this);
  Label1->SetBounds(32, 16, 0, 0);
  Label1->SetAutoSize(true);
  Label1->SetCaption("Select a language:");
  RadioButton1 = new ui::TRadioButton(this);
  RadioButton1->SetBounds(40, 41, 113, 17);
  // These captions have no "&", so neither choice gets an accelerator key.
  RadioButton1->SetCaption("English");
  RadioButton1->SetChecked(true);
  RadioButton1->OnDblClick.Bind(this, &TSelLangForm::RadioButtonDblClick);
  RadioButton2 = new ui::TRadioButton(this);
  RadioButton2->SetBounds(40, 69, 113, 17);
  RadioButton2->SetCaption("Russian");
  RadioButton2->OnDblClick.Bind(this, &TSelLangForm::RadioButtonDblClick);
  Button1 = new ui::TButton(this);
  Button1->SetBounds(69, 114, 75, 25);
  Button1->SetCaption("OK");
  Button1->SetDefault(true);
  // Default and cancel at once: Enter and Esc both close with mrOk, so the checked radio button is
  // always the answer.
  Button1->SetCancel(true);
  Button1->SetModalResult(ui::mrOk);
  SetActiveControl(RadioButton1);

  OnCreate.Bind(this, &TSelLangForm::FormCreate);
}

// The window's own texts and the preselected answer follow the user-interface language,
// not the locale that decided to ask.
void TSelLangForm::FormCreate(ui::TObject*) {
  // The choice follows the user-interface language; the preselected button and the focus move with
  // it.
  if (platform::SystemLocale().SystemDefaultUILanguage() == platform::kLangRussian) {
    // The Cyrillic literals are UTF-8 in the source and are converted to code page 1251 before
    // they are shown.
    Label1->SetCaption(platform::Utf8ToCp1251("Выберите язык:"));
    RadioButton2->SetCaption(platform::Utf8ToCp1251("Русский"));
    RadioButton2->SetChecked(true);
    SetActiveControl(RadioButton2);
  } else {
    Label1->SetCaption("Select a language:");
    RadioButton2->SetCaption("Russian");
    RadioButton1->SetChecked(true);
    SetActiveControl(RadioButton1);
  }
  // Set after the branch because the English caption is the same in both cases.
  RadioButton1->SetCaption("English");
}

void TSelLangForm::RadioButtonDblClick(ui::TObject*) {
  // The first click of the double-click has already checked the button, so closing keeps that
  // choice.
  Close();
}
