/*
 * Tests the environment checklist, which SetUpEnvironmentWindow builds after the shell starts with
 * two environments configured. OK stays enabled while at least one item is ticked, or always when
 * the list is locked. The window's modal result follows Enter, Esc, the close box and the Cancel
 * button.
 */
#include "tests/shell/shell_fixture.h"

namespace {

class ChecklistTest : public ShellTest {
 protected:
  ChecklistTest() {
    Start();
    form->config_.EnvironmentCount = 2;
  }
};

TEST_F(ChecklistTest, OkNeedsAtLeastOneTick) {
  form->SetUpEnvironmentWindow();
  ui::TCheckListBox* list = form->environment_window_->environment_list_;
  // Both items start ticked. Unticking the first leaves one, unticking the second leaves none and
  // turns OK off, and ticking it again restores OK.
  list->ToggleByUser(0);
  EXPECT_TRUE(form->environment_window_->ok_button_->Enabled());
  list->ToggleByUser(1);
  EXPECT_FALSE(form->environment_window_->ok_button_->Enabled());
  list->ToggleByUser(1);
  EXPECT_TRUE(form->environment_window_->ok_button_->Enabled());
}

TEST_F(ChecklistTest, LockedListKeepsOkEnabled) {
  form->config_.EnvironmentLocked = true;
  form->SetUpEnvironmentWindow();
  form->environment_window_->environment_list_->ToggleByUser(0);
  form->environment_window_->environment_list_->ToggleByUser(1);
  EXPECT_TRUE(form->environment_window_->ok_button_->Enabled());
}

TEST_F(ChecklistTest, EnterGivesOkEscAndCloseBoxGiveCancel) {
  form->SetUpEnvironmentWindow();
  EnvironmentWindow* window = form->environment_window_;
  const std::vector<std::pair<std::function<void(ui::TForm&)>, int>> cases = {
      {[window](ui::TForm& f) { f.KeyDown(ui::kVkReturn, window->environment_list_); }, ui::mrOk},
      {[window](ui::TForm& f) { f.KeyDown(ui::kVkEscape, window->environment_list_); },
       ui::mrCancel},
      {[](ui::TForm& f) { f.Close(); }, ui::mrCancel},
      {[window](ui::TForm&) { window->cancel_button_->Click(); }, ui::mrCancel},
  };
  for (const auto& [act, result] : cases) {
    // The driver plays the user while ShowModal runs: it first checks that the list holds the
    // focus, then performs the case's action.
    ui::SetModalDriver([&, &act = act](ui::TForm& f) {
      EXPECT_EQ(f.ActiveControl(), window->environment_list_);
      act(f);
    });
    EXPECT_EQ(window->ShowModal(), result);
  }
}

}  // namespace
