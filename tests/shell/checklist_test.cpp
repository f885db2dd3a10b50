#include "tests/shell/shell_fixture.h"

namespace {

class ChecklistTest : public ShellTest {
 protected:
  ChecklistTest() {
    Start();
    ProductConfig.EnvironmentCount = 2;
  }
};

TEST_F(ChecklistTest, OkNeedsAtLeastOneTick) {
  form->SetUpEnvironmentWindow();
  ui::TCheckListBox* list = InstF4->CheckListBox1;
  list->ToggleByUser(0);
  EXPECT_TRUE(InstF4->Button1->Enabled());
  list->ToggleByUser(1);
  EXPECT_FALSE(InstF4->Button1->Enabled());
  list->ToggleByUser(1);
  EXPECT_TRUE(InstF4->Button1->Enabled());
}

TEST_F(ChecklistTest, LockedListKeepsOkEnabled) {
  ProductConfig.EnvironmentLocked = true;
  form->SetUpEnvironmentWindow();
  InstF4->CheckListBox1->ToggleByUser(0);
  InstF4->CheckListBox1->ToggleByUser(1);
  EXPECT_TRUE(InstF4->Button1->Enabled());
}

TEST_F(ChecklistTest, EnterGivesOkEscAndCloseBoxGiveCancel) {
  form->SetUpEnvironmentWindow();
  const std::vector<std::pair<std::function<void(ui::TForm&)>, int>> cases = {
      {[](ui::TForm& f) { f.KeyDown(ui::kVkReturn, InstF4->CheckListBox1); }, ui::mrOk},
      {[](ui::TForm& f) { f.KeyDown(ui::kVkEscape, InstF4->CheckListBox1); }, ui::mrCancel},
      {[](ui::TForm& f) { f.Close(); }, ui::mrCancel},
      {[](ui::TForm&) { InstF4->Button2->Click(); }, ui::mrCancel},
  };
  for (const auto& [act, result] : cases) {
    ui::SetModalDriver([&](ui::TForm& f) {
      EXPECT_EQ(f.ActiveControl(), InstF4->CheckListBox1);
      act(f);
    });
    EXPECT_EQ(InstF4->ShowModal(), result);
  }
}

}  // namespace
