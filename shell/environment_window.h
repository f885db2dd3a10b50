// The environment window: one tick per programming environment the payload offers.
#pragma once

#include "ui/forms.h"

class EnvironmentWindow : public ui::TForm {
 public:
  EnvironmentWindow();

  ui::TStaticText* prompt_text_;
  ui::TCheckListBox* environment_list_;
  ui::TPanel* button_panel_;
  ui::TButton* ok_button_;
  ui::TButton* cancel_button_;

  // OK is enabled while at least one item is ticked.
  void OnEnvironmentTicked(ui::TObject* sender);
  void OnFormShow(ui::TObject* sender);
};
