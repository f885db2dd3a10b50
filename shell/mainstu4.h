// The environment window: one tick per programming environment the payload offers.
#pragma once

#include "ui/forms.h"

class TInstF4 : public ui::TForm {
 public:
  TInstF4();

  ui::TStaticText* StaticText1;
  ui::TCheckListBox* CheckListBox1;
  ui::TPanel* Panel1;
  ui::TButton* Button1;
  ui::TButton* Button2;

  // OK is enabled while at least one item is ticked.
  void CheckListBox1Click(ui::TObject* sender);
  void FormShow(ui::TObject* sender);
};

extern TInstF4* InstF4;
