/*
 * Builds a dialog with a word-wrapped prompt at the top, an OK and Cancel panel at the bottom, and
 * a check list filling the rest. Ticking items enables OK while at least one item is ticked and
 * disables it otherwise.
 */
#include "shell/environment_window.h"

EnvironmentWindow::EnvironmentWindow() {
  SetBorderStyle(ui::TBorderStyle::bsDialog);
  SetBorderIcons(ui::biSystemMenu);
  SetPosition(ui::TPosition::poScreenCenter);
  Font() = {"Arial", 11, false, false, ui::clWindowText, ui::kRussianCharset};
  SetClientSize(359, 366);
  SetCaption("InstF4");

  prompt_text_ = new ui::TStaticText(this);
  prompt_text_->SetHeight(62);
  prompt_text_->SetWordWrap(true);
  prompt_text_->SetAlign(ui::TAlign::alTop);
  button_panel_ = new ui::TPanel(this);
  button_panel_->SetHeight(46);
  button_panel_->SetBeveled(false);
  button_panel_->SetAlign(ui::TAlign::alBottom);
  ok_button_ = new ui::TButton(button_panel_);
  ok_button_->SetBounds(180, 11, 75, 25);
  ok_button_->SetCaption("OK");
  ok_button_->SetDefault(true);
  // Clicking OK ends a modal showing of the window with mrOk, and Cancel ends it with mrCancel.
  ok_button_->SetModalResult(ui::mrOk);
  cancel_button_ = new ui::TButton(button_panel_);
  cancel_button_->SetBounds(268, 11, 75, 25);
  cancel_button_->SetCaption("Cancel");
  cancel_button_->SetCancel(true);
  cancel_button_->SetModalResult(ui::mrCancel);
  environment_list_ = new ui::TCheckListBox(this);
  environment_list_->SetItemHeight(13);
  environment_list_->SetIntegralHeight(true);
  environment_list_->SetAlign(ui::TAlign::alClient);

  environment_list_->OnClickCheck.Bind(this, &EnvironmentWindow::OnEnvironmentTicked);
  OnShow.Bind(this, &EnvironmentWindow::OnFormShow);
}

void EnvironmentWindow::OnEnvironmentTicked(ui::TObject*) {
  // Any ticked item enables OK; an empty or fully unticked list disables it.
  for (int i = 0; i < environment_list_->Count(); ++i) {
    if (environment_list_->Checked(i)) {
      ok_button_->SetEnabled(true);
      return;
    }
  }
  ok_button_->SetEnabled(false);
}

void EnvironmentWindow::OnFormShow(ui::TObject*) {
  // Focus starts on the list rather than on the default OK button.
  SetActiveControl(environment_list_);
}
