#include "ui/forms.h"

#include <gtest/gtest.h>

#include "ui/realisation.h"

namespace {

class Dialog : public ui::TForm {
 public:
  Dialog() {
    SetBorderStyle(ui::TBorderStyle::bsDialog);
    SetClientSize(300, 200);
    memo = new ui::TMemo(this);
    ok = new ui::TButton(this);
    ok->SetDefault(true);
    ok->SetModalResult(ui::mrOk);
    cancel = new ui::TButton(this);
    cancel->SetCancel(true);
    cancel->SetModalResult(ui::mrCancel);
    ok->OnClick.Bind(this, &Dialog::OkClick);
  }
  void OkClick(ui::TObject*) { ++clicks; }
  ui::TMemo* memo;
  ui::TButton* ok;
  ui::TButton* cancel;
  int clicks = 0;
};

class FormsTest : public ::testing::Test {
 protected:
  ~FormsTest() override {
    ui::SetModalDriver(nullptr);
    ui::Application().Reset();
  }
};

TEST_F(FormsTest, EnterAndEscReachTheDefaultAndCancelButtons) {
  Dialog d;
  ui::SetModalDriver([](ui::TForm& f) { f.KeyDown(ui::kVkReturn); });
  EXPECT_EQ(d.ShowModal(), ui::mrOk);
  EXPECT_EQ(d.clicks, 1);
  ui::SetModalDriver([](ui::TForm& f) { f.KeyDown(ui::kVkEscape); });
  EXPECT_EQ(d.ShowModal(), ui::mrCancel);
  // A memo that takes Enter as text keeps it; a disabled default button is not pressed.
  d.memo->SetWantReturns(true);
  EXPECT_FALSE(d.KeyDown(ui::kVkReturn, d.memo));
  d.ok->SetEnabled(false);
  EXPECT_FALSE(d.KeyDown(ui::kVkReturn));
  EXPECT_EQ(d.clicks, 1);
}

TEST_F(FormsTest, KeyPreviewSeesKeysFirstAndMayConsumeThem) {
  struct Preview : Dialog {
    Preview() {
      SetKeyPreview(true);
      OnKeyDown.Bind(this, &Preview::FormKeyDown);
    }
    void FormKeyDown(ui::TObject*, uint16_t& key) {
      if (key == ui::kVkReturn) key = 0;
    }
  } d;
  EXPECT_TRUE(d.KeyDown(ui::kVkReturn));
  EXPECT_EQ(d.clicks, 0);
  d.SetKeyPreview(false);
  d.KeyDown(ui::kVkReturn);
  EXPECT_EQ(d.clicks, 1);
}

TEST_F(FormsTest, CloseAsksFirstThenEndsModalOrApplication) {
  struct Guarded : ui::TForm {
    Guarded() { OnCloseQuery.Bind(this, &Guarded::Query); }
    void Query(ui::TObject*, bool& can_close) { can_close = allow; }
    bool allow = false;
  };
  auto* main = ui::Application().CreateForm<Guarded>();
  main->Show();
  main->Close();
  EXPECT_FALSE(ui::Application().Terminated());
  main->allow = true;
  main->Close();
  EXPECT_TRUE(ui::Application().Terminated());

  ui::Application().Reset();
  ui::Application().CreateForm<ui::TForm>();
  auto* other = ui::Application().CreateForm<Guarded>();
  other->allow = true;
  other->Show();
  other->Close();
  EXPECT_FALSE(other->Visible());
  EXPECT_FALSE(ui::Application().Terminated());
}

TEST_F(FormsTest, RadioButtonsOfOneParentExcludeEachOther) {
  ui::TForm f;
  auto* a = new ui::TRadioButton(&f);
  auto* b = new ui::TRadioButton(&f);
  a->SetChecked(true);
  b->SetChecked(true);
  EXPECT_FALSE(a->Checked());
  a->DoubleClick();
  EXPECT_TRUE(a->Checked());
  EXPECT_FALSE(b->Checked());
}

TEST_F(FormsTest, UnderlinedLettersPressButtonsAndFocusLabelledControls) {
  Dialog d;
  d.ok->SetCaption("&Yes");
  d.cancel->SetCaption("Fish && &Chips");
  auto* label = new ui::TLabel(&d);
  label->SetCaption("&Name:");
  label->SetShowAccelChar(true);
  label->SetFocusControl(d.memo);
  EXPECT_TRUE(d.DialogChar('n'));
  EXPECT_EQ(d.ActiveControl(), d.memo);
  EXPECT_FALSE(d.DialogChar('s'));  // "&&" is an ampersand, not a mark
  d.ShowModal();
  d.SetModalResult(ui::mrNone);
  EXPECT_TRUE(d.DialogChar('c'));
  EXPECT_EQ(d.ModalResult(), ui::mrCancel);
  EXPECT_TRUE(d.DialogChar('Y'));
  EXPECT_EQ(d.ModalResult(), ui::mrOk);
  EXPECT_EQ(d.clicks, 1);
  // Without ShowAccelChar a label's "&" is only text; a disabled button does not react.
  label->SetShowAccelChar(false);
  d.ok->SetEnabled(false);
  EXPECT_FALSE(d.DialogChar('n'));
  EXPECT_FALSE(d.DialogChar('y'));
}

TEST_F(FormsTest, CentredFormsArePlacedOnFirstShow) {
  Dialog d;
  d.SetPosition(ui::TPosition::poScreenCenter);
  d.Show();
  EXPECT_EQ(d.Left(), (1024 - d.Width()) / 2);
  EXPECT_EQ(d.Top(), (768 - d.Height()) / 2);
}

}  // namespace
