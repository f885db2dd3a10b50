#include "engine/mainstu3.h"

TInstF3* InstF3 = nullptr;

TInstF3::TInstF3() {
  SetBorderStyle(ui::TBorderStyle::bsNone);
  SetBorderIcons(0);
  Font() = {"Arial", 11, false, false, ui::clWindowText, ui::kRussianCharset};
  SetClientSize(632, 65);

  Panel1 = new ui::TPanel(this);
  Panel1->SetBevelWidth(2);
  Panel1->SetAlign(ui::TAlign::alClient);
  Label1 = new ui::TLabel(Panel1);
  Label1->SetBounds(16, 13, 600, 16);
  Label1->SetCaption("Copying...");
  ProgressBar1 = new ui::TProgressBar(Panel1);
  ProgressBar1->SetBounds(2, 37, 628, 16);
  ProgressBar1->SetRange(0, 100);

  OnActivate.Bind(this, &TInstF3::FormShow);
  OnCloseQuery.Bind(this, &TInstF3::FormCloseQuery);
}

void TInstF3::FormShow(ui::TObject*) {
  ui::Application().Terminate();
}

void TInstF3::FormCloseQuery(ui::TObject*, bool& can_close) {
  can_close = false;
}
