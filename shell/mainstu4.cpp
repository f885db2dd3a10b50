/*
 * Lays out the environment window: a wrapping prompt across the top, OK and Cancel on a bottom
 * panel, and a check list filling the space between them. Each change of a tick reruns the check
 * that enables OK, and showing the window puts focus on the list. InstF4 starts null.
 */
#include "shell/mainstu4.h"

TInstF4* InstF4 = nullptr;

TInstF4::TInstF4() {
  SetBorderStyle(ui::TBorderStyle::bsDialog);
  SetBorderIcons(ui::biSystemMenu);
  SetPosition(ui::TPosition::poScreenCenter);
  Font() = {"Arial", 11, false, false, ui::clWindowText, ui::kRussianCharset};
  SetClientSize(359, 366);
  SetCaption("InstF4");

  StaticText1 = new ui::TStaticText(this);
  StaticText1->SetHeight(62);
  StaticText1->SetWordWrap(true);
  StaticText1->SetAlign(ui::TAlign::alTop);
  Panel1 = new ui::TPanel(this);
  Panel1->SetHeight(46);
  Panel1->SetBeveled(false);
  Panel1->SetAlign(ui::TAlign::alBottom);
  Button1 = new ui::TButton(Panel1);
  Button1->SetBounds(180, 11, 75, 25);
  Button1->SetCaption("OK");
  Button1->SetDefault(true);
  // OK and Cancel end ShowModal with mrOk and mrCancel; as the cancel button, Cancel also answers
  // Escape.
  Button1->SetModalResult(ui::mrOk);
  Button2 = new ui::TButton(Panel1);
  Button2->SetBounds(268, 11, 75, 25);
  Button2->SetCaption("Cancel");
  Button2->SetCancel(true);
  Button2->SetModalResult(ui::mrCancel);
  CheckListBox1 = new ui::TCheckListBox(this);
  // With integral height the list shows only whole 13-pixel rows.
  CheckListBox1->SetItemHeight(13);
  CheckListBox1->SetIntegralHeight(true);
  CheckListBox1->SetAlign(ui::TAlign::alClient);

  CheckListBox1->OnClickCheck.Bind(this, &TInstF4::CheckListBox1Click);
  OnShow.Bind(this, &TInstF4::FormShow);
}

// Stops at the first ticked item; an empty list, or one with nothing ticked, leaves OK disabled.
void TInstF4::CheckListBox1Click(ui::TObject*) {
  for (int i = 0; i < CheckListBox1->Count(); ++i) {
    if (CheckListBox1->Checked(i)) {
      Button1->SetEnabled(true);
      return;
    }
  }
  Button1->SetEnabled(false);
}

void TInstF4::FormShow(ui::TObject*) {
  SetActiveControl(CheckListBox1);
}
