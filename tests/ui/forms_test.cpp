/*
 * Tests the ui form layer without real windows. It covers default and cancel buttons, key preview,
 * closing through OnCloseQuery, and Tab and arrow navigation around radio groups. It also covers
 * accelerator letters, memo text updates and screen centring. Modal display runs through the
 * callback given to SetModalDriver. FormsTest clears that callback and resets the Application
 * after every test, so no driver or form carries over to the next. CountingWindows registers
 * itself as the Realisation to count text updates reaching the windows.
 */
#include "ui/forms.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ui/realisation.h"

namespace {

// A dialog with a memo, an OK button and a Cancel button. OK is the default and sets mrOk. Cancel
// is the cancel button and sets mrCancel. OkClick counts presses, so a test can tell whether the
// default button was really clicked.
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
  // The driver and the application are shared globals, so each test clears them for the next.
  ~FormsTest() override {
    ui::SetModalDriver(nullptr);
    ui::Application().Reset();
  }
};

TEST_F(FormsTest, EnterAndEscReachTheDefaultAndCancelButtons) {
  Dialog d;
  // Enter goes to the default button, which runs OnClick and sets the form's result to mrOk.
  ui::SetModalDriver([](ui::TForm& f) { f.KeyDown(ui::kVkReturn); });
  EXPECT_EQ(d.ShowModal(), ui::mrOk);
  EXPECT_EQ(d.clicks, 1);
  ui::SetModalDriver([](ui::TForm& f) { f.KeyDown(ui::kVkEscape); });
  EXPECT_EQ(d.ShowModal(), ui::mrCancel);
  // A memo that takes Enter as text keeps it; a disabled default button is not pressed.
  d.memo->SetWantReturns(true);
  // A false result means the form did not consume the key, so Enter stays with a memo that wants
  // returns.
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
      // Zeroing the key consumes it. KeyDown then reports true, but the default button is never
      // pressed.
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
  // The first form created is the application's main form. Closing it ends the application only
  // once OnCloseQuery allows it.
  auto* main = ui::Application().CreateForm<Guarded>();
  main->Show();
  main->Close();
  EXPECT_FALSE(ui::Application().Terminated());
  main->allow = true;
  main->Close();
  EXPECT_TRUE(ui::Application().Terminated());

  ui::Application().Reset();
  // After the reset, a plain form becomes the main form. Closing the second, allowed form only
  // hides it and leaves the application running.
  ui::Application().CreateForm<ui::TForm>();
  auto* other = ui::Application().CreateForm<Guarded>();
  other->allow = true;
  other->Show();
  other->Close();
  EXPECT_FALSE(other->Visible());
  EXPECT_FALSE(ui::Application().Terminated());
}

// Windows that count what reaches them.
class CountingWindows : public ui::Realisation {
 public:
  // Registered on construction and unregistered in the destructor, so no later test reaches a
  // destroyed realisation.
  CountingWindows() { ui::SetRealisation(this); }
  ~CountingWindows() override { ui::SetRealisation(nullptr); }
  CountingWindows(const CountingWindows&) = delete;
  CountingWindows& operator=(const CountingWindows&) = delete;

  ui::TSize MeasureText(const ui::TFont&, std::string_view) override { return {10, 10}; }
  ui::TSize FrameSize(const ui::TForm&) override { return {0, 0}; }
  ui::TSize ScreenSize() override { return {1024, 768}; }
  void CreateWindows(ui::TForm& form) override { Create(form); }
  void Changed(ui::TControl& c, ui::Aspect aspect) override {
    // Only Text changes are counted per control. This lets a test count how many times a memo's
    // text was sent.
    if (aspect == ui::Aspect::Text) ++texts_sent[&c];
  }
  void Destroyed(ui::TControl& c) override { c.SetHandle(0); }
  void Focus(ui::TControl&) override {}
  void SetTitle(std::string_view) override {}
  void RunModal(ui::TForm&) override {}
  void RunLoop() override {}
  void ProcessMessages() override {}
  void Wake() override {}
  void TimerChanged(ui::TTimer&) override {}

  std::map<const ui::TControl*, int> texts_sent;

 private:
  // Gives a form and all its descendants a non-zero handle, recursively. Without handles the form
  // layer has no window to send changes to.
  void Create(ui::TControl& c) {
    c.SetHandle(1);
    for (auto& child : c.Controls()) Create(*child);
  }
};

TEST_F(FormsTest, AMemoTakesItsWholeTextInOneStep) {
  CountingWindows windows;
  Dialog d;
  // The memo needs a handle before SetLines, or no Text change would reach CountingWindows.
  d.HandleNeeded();
  // Six hundred lines arrive as a single Text change, not one per line.
  d.memo->SetLines(std::vector<std::string>(600, "a paragraph"));
  EXPECT_EQ(windows.texts_sent[d.memo], 1);
  EXPECT_EQ(d.memo->Lines().size(), 600u);
  d.memo->SetLines({"one", "", "three"});
  EXPECT_EQ(windows.texts_sent[d.memo], 2);
  // Lines are joined with CRLF, and an empty line becomes an empty piece between two separators.
  EXPECT_EQ(d.memo->JoinedText(), "one\r\n\r\nthree");
}

// A box, then a group of three radio buttons, then a button.
class Choice : public ui::TForm {
 public:
  // The Tab order is the edit, the label (which is skipped), the three radio buttons as one group,
  // then OK.
  Choice() {
    edit = new ui::TEdit(this);
    new ui::TLabel(this);  // no stop of its own
    for (const char* caption : {"&English", "&Russian", "&German"}) {
      auto* radio = new ui::TRadioButton(this);
      radio->SetCaption(caption);
      radios.push_back(radio);
    }
    ok = new ui::TButton(this);
    ok->SetCaption("OK");
  }
  ui::TEdit* edit;
  std::vector<ui::TRadioButton*> radios;
  ui::TButton* ok;
};

TEST_F(FormsTest, TabEntersAGroupOfRadioButtonsAtTheCheckedOneAndLeavesItWhole) {
  Choice f;
  ui::TRadioButton* russian = f.radios[1];
  russian->SetChecked(true);
  // Forward Tab enters the group at the checked button and leaves it in one step to OK. Backward
  // Tab from OK also lands on the checked button. Tab wraps from OK to the edit. With no starting
  // control, forward Tab reaches the first stop. From the form itself, backward Tab reaches the
  // last stop.
  const struct {
    ui::TControl* from;
    bool shift;
    ui::TControl* to;
  } cases[] = {
      {f.edit, false, russian},    {russian, false, f.ok},
      {f.ok, false, f.edit},       {f.ok, true, russian},
      {f.radios[0], true, f.edit}, {f.radios[2], false, f.ok},
      {nullptr, false, f.edit},    {&f, true, f.ok},
  };
  for (const auto& c : cases) {
    // Clearing the active control makes each case start only from c.from.
    f.SetActiveControl(nullptr);
    EXPECT_TRUE(f.KeyDown(ui::kVkTab, c.from, c.shift));
    EXPECT_EQ(f.ActiveControl(), c.to)
        << "from " << (c.from ? c.from->Caption() : "nothing") << (c.shift ? " back" : "");
  }
  // With none checked, or the checked one disabled, the group is entered where Tab meets it;
  // a disabled or hidden control is passed over.
  russian->SetChecked(false);
  // With none checked, forward Tab enters at the first button and backward Tab at the last.
  f.KeyDown(ui::kVkTab, f.edit);
  EXPECT_EQ(f.ActiveControl(), f.radios[0]);
  f.KeyDown(ui::kVkTab, f.ok, true);
  EXPECT_EQ(f.ActiveControl(), f.radios[2]);
  russian->SetChecked(true);
  // A disabled checked button cannot take focus, so Tab falls back to the first button in the
  // group.
  russian->SetEnabled(false);
  f.KeyDown(ui::kVkTab, f.edit);
  EXPECT_EQ(f.ActiveControl(), f.radios[0]);
  // With the edit hidden, Tab from OK wraps past it straight into the group.
  f.edit->SetVisible(false);
  f.KeyDown(ui::kVkTab, f.ok);
  EXPECT_EQ(f.ActiveControl(), f.radios[0]);
}

TEST_F(FormsTest, ArrowKeysMoveTheChoiceRoundTheGroup) {
  Choice f;
  auto& r = f.radios;
  r[1]->SetChecked(true);
  const struct {
    ui::TRadioButton* from;
    uint16_t key;
    ui::TRadioButton* to;
  } cases[] = {
      {r[1], ui::kVkDown, r[2]}, {r[2], ui::kVkDown, r[0]},  {r[0], ui::kVkUp, r[2]},
      {r[2], ui::kVkLeft, r[1]}, {r[1], ui::kVkRight, r[2]},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(f.KeyDown(c.key, c.from));
    EXPECT_EQ(f.ActiveControl(), c.to) << c.from->Caption() << " key " << c.key;
    EXPECT_TRUE(c.to->Checked());
    EXPECT_EQ(c.to->CheckedInGroup(), c.to);
  }
  // A disabled button is skipped, so Down from the first goes straight to the third.
  r[1]->SetEnabled(false);
  f.KeyDown(ui::kVkDown, r[0]);
  EXPECT_EQ(f.ActiveControl(), r[2]);
  // Elsewhere the arrows belong to the control.
  EXPECT_FALSE(f.KeyDown(ui::kVkDown, f.edit));
  EXPECT_FALSE(f.KeyDown(ui::kVkDown, f.ok));
}

TEST_F(FormsTest, AnUnderlinedLetterPicksItsRadioButton) {
  Choice f;
  f.radios[0]->SetChecked(true);
  // "r" matches the mark in "&Russian". Checking it clears the other button in the same group.
  EXPECT_TRUE(f.DialogChar("r"));
  EXPECT_TRUE(f.radios[1]->Checked());
  EXPECT_FALSE(f.radios[0]->Checked());
  EXPECT_EQ(f.ActiveControl(), f.radios[1]);
  // A Cyrillic letter, in either case.
  f.radios[2]->SetCaption("&Русский");
  // The lower-case letter matches the upper-case marked Cyrillic letter.
  EXPECT_TRUE(f.DialogChar("р"));
  EXPECT_TRUE(f.radios[2]->Checked());
}

TEST_F(FormsTest, RadioButtonsOfOneParentExcludeEachOther) {
  ui::TForm f;
  auto* a = new ui::TRadioButton(&f);
  auto* b = new ui::TRadioButton(&f);
  a->SetChecked(true);
  // Checking b clears a, because both have the same parent. A double-click then checks a again the
  // same way.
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
  // A label shown with its accelerator passes focus to its FocusControl when its letter is typed.
  label->SetFocusControl(d.memo);
  EXPECT_TRUE(d.DialogChar("n"));
  EXPECT_EQ(d.ActiveControl(), d.memo);
  EXPECT_FALSE(d.DialogChar("s"));  // "&&" is an ampersand, not a mark
  d.ShowModal();
  // The result is cleared after ShowModal, so each later check sees only what the letter set.
  d.SetModalResult(ui::mrNone);
  EXPECT_TRUE(d.DialogChar("c"));
  EXPECT_EQ(d.ModalResult(), ui::mrCancel);
  // Upper-case "Y" matches "&Yes". The button is clicked, so OnClick runs and its modal result is
  // set.
  EXPECT_TRUE(d.DialogChar("Y"));
  EXPECT_EQ(d.ModalResult(), ui::mrOk);
  EXPECT_EQ(d.clicks, 1);
  // Without ShowAccelChar a label's "&" is only text; a disabled button does not react.
  label->SetShowAccelChar(false);
  d.ok->SetEnabled(false);
  // Neither letter finds a target any more, so DialogChar reports that nothing was consumed.
  EXPECT_FALSE(d.DialogChar("n"));
  EXPECT_FALSE(d.DialogChar("y"));
}

TEST_F(FormsTest, CentredFormsArePlacedOnFirstShow) {
  Dialog d;
  d.SetPosition(ui::TPosition::poScreenCenter);
  d.Show();
  // The form is centred on the first Show, using integer division of the screen size less the
  // form's outer size.
  EXPECT_EQ(d.Left(), (1024 - d.Width()) / 2);
  EXPECT_EQ(d.Top(), (768 - d.Height()) / 2);
}

}  // namespace
