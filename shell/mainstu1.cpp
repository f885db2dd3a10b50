// The main window's controls and its small handlers.
#include "shell/mainstu1.h"

#include "platform/format.h"
#include "shell/mainstu2.h"
#include "shell/product_config.h"

namespace {

// Creates a label owned by the form and sets its bounds and font height only; callers change the
// rest of its font afterwards.
ui::TLabel* MakeLabel(ui::TForm* form, int left, int top, int width, int height, int font_height) {
  auto* label = new ui::TLabel(form);
  label->SetBounds(left, top, width, height);
  label->Font().height = font_height;
  return label;
}

ui::TButton* MakeButton(ui::TForm* form, int left, int top, int width, int height) {
  auto* button = new ui::TButton(form);
  button->SetBounds(left, top, width, height);
  return button;
}

}  // namespace

TInstF1::TInstF1() {
  SetBorderStyle(ui::TBorderStyle::bsSingle);
  SetBorderIcons(ui::biSystemMenu | ui::biMinimize);
  SetPosition(ui::TPosition::poDesktopCenter);
  Font() = {"Arial", 11, false, false, ui::clWindowText, ui::kRussianCharset};
  SetClientSize(681, 267);
  SetKeyPreview(true);

  // Label2 is created before Label1, two pixels right of it and one pixel down; both are
  // transparent, so the gray copy shows as the title's shadow.
  Label2 = MakeLabel(this, 24, 19, 639, 35, 29);
  Label2->Font().bold = Label2->Font().italic = true;
  Label2->Font().color = ui::clGray;
  Label2->SetTransparent(true);
  Label1 = MakeLabel(this, 22, 18, 639, 35, 29);
  Label1->Font().bold = Label1->Font().italic = true;
  Label1->SetTransparent(true);
  Label3 = MakeLabel(this, 22, 64, 651, 24, 20);
  Label4 = MakeLabel(this, 22, 104, 639, 21, 15);
  Label4->SetAlignment(ui::TAlignment::taRightJustify);
  Label6 = MakeLabel(this, 22, 103, 639, 21, 17);
  Label6->SetTransparent(true);
  Bevel1 = new ui::TBevel(this);
  Bevel1->SetBounds(9, 137, 663, 9);
  Bevel1->SetShape(ui::TBevelShape::bsBottomLine);
  // With zero size and AutoSize on, the label takes the size of whatever caption it is given.
  Label5 = MakeLabel(this, 22, 168, 0, 0, 12);
  Label5->SetAutoSize(true);
  Edit1 = new ui::TEdit(this);
  Edit1->SetBounds(336, 165, 234, 22);
  Button1 = MakeButton(this, 584, 163, 80, 27);
  Bevel2 = new ui::TBevel(this);
  Bevel2->SetBounds(9, 198, 663, 10);
  Bevel2->SetShape(ui::TBevelShape::bsBottomLine);
  Button2 = MakeButton(this, 16, 224, 192, 27);
  // Tags 1 and 2 are the kinds TInstF2::ShowTextFile takes, readme and licence. Both buttons share
  // Button2Click, which passes the tag on.
  Button2->SetTag(1);
  Button3 = MakeButton(this, 223, 224, 192, 27);
  Button3->SetTag(2);
  Button4 = MakeButton(this, 457, 224, 95, 27);
  // As the default and the active control, Button4 answers Enter. FormShow enables the timer below
  // when AutoRun is set, so Button4 is clicked 200 ms after the window appears.
  Button4->SetDefault(true);
  Button5 = MakeButton(this, 569, 224, 95, 27);
  SetActiveControl(Button4);
  Timer1.SetInterval(200);

  OnCreate.Bind(this, &TInstF1::FormCreate);
  OnShow.Bind(this, &TInstF1::FormShow);
  OnKeyPress.Bind(this, &TInstF1::FormKeyPress);
  OnKeyDown.Bind(this, &TInstF1::FormKeyDown);
  OnCloseQuery.Bind(this, &TInstF1::FormCloseQuery);
  OnClose.Bind(this, &TInstF1::FormClose);
  Timer1.OnTimer.Bind(this, &TInstF1::Timer1Timer);
  Button1->OnClick.Bind(this, &TInstF1::Button1Click);
  Button2->OnClick.Bind(this, &TInstF1::Button2Click);
  Button3->OnClick.Bind(this, &TInstF1::Button2Click);
  Button4->OnClick.Bind(this, &TInstF1::Button4Click);
  Button5->OnClick.Bind(this, &TInstF1::Button5Click);
}

void TInstF1::FormShow(ui::TObject*) {
  if (ProductConfig.OptAutoRun) Timer1.SetEnabled(true);
}

// Disabling the timer first makes it fire once only, so the install command is not started again
// on the next tick.
void TInstF1::Timer1Timer(ui::TObject*) {
  Timer1.SetEnabled(false);
  Button4Click(Button4);
}

void TInstF1::Button2Click(ui::TObject* sender) {
  InstF2->ShowTextFile(static_cast<ui::TControl*>(sender)->Tag());
}

void TInstF1::Button5Click(ui::TObject*) {
  Close();
}

// 27 is the Escape character. Close goes through FormCloseQuery, so Escape also asks the exit
// question.
void TInstF1::FormKeyPress(ui::TObject*, char& key) {
  if (key == 27) Close();
}

// F1 opens the readme, or the licence when the readme's button is hidden; with both buttons hidden
// it does nothing.
void TInstF1::FormKeyDown(ui::TObject*, uint16_t& key) {
  if (key != ui::kVkF1) return;
  if (Button2->Visible()) {
    Button2Click(Button2);
  } else if (Button3->Visible()) {
    Button2Click(Button3);
  }
}

// Only a Yes answer lets the window close; No or any other result keeps it open.
void TInstF1::FormCloseQuery(ui::TObject*, bool& can_close) {
  const int answer = ui::Dialogs().ShowMessage(
      {"", platform::Format(ProductConfig.MsgConfirmExit, {ProductConfig.ProductNounGenitive}),
       ui::DialogKind::Confirmation, ui::mbYes | ui::mbNo});
  can_close = answer == ui::mrYes;
}

// Runs only after the close has been allowed, and resets the configuration's ExcludedDirs.
void TInstF1::FormClose(ui::TObject*, ui::TCloseAction&) {
  ProductConfig.ExcludedDirs.reset();
}
