// The main window's controls and its small handlers.
#include "shell/main_window.h"

#include "platform/format.h"
#include "shell/install_window.h"
#include "shell/text_viewer.h"

namespace {

// Creates a label with the form as its owner; each label gets its own font height.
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

// Lays out the fixed controls and binds the handlers; no caption is set here, and config_ stays
// default until the create handler has run.
MainWindow::MainWindow(LaunchOptions options, RunLog* log)
    : options_(std::move(options)), run_log_(log) {
  SetBorderStyle(ui::TBorderStyle::bsSingle);
  SetBorderIcons(ui::biSystemMenu | ui::biMinimize);
  SetPosition(ui::TPosition::poDesktopCenter);
  Font() = {"Arial", 11, false, false, ui::clWindowText, ui::kRussianCharset};
  SetClientSize(681, 267);
  // Lets the form see Escape and F1 before the focused control does.
  SetKeyPreview(true);

  // The gray copy is placed two pixels right and one down of the title, and both are transparent,
  // so the gray copy reads as the title's shadow.
  title_shadow_label_ = MakeLabel(this, 24, 19, 639, 35, 29);
  title_shadow_label_->Font().bold = title_shadow_label_->Font().italic = true;
  title_shadow_label_->Font().color = ui::clGray;
  title_shadow_label_->SetTransparent(true);
  title_label_ = MakeLabel(this, 22, 18, 639, 35, 29);
  title_label_->Font().bold = title_label_->Font().italic = true;
  title_label_->SetTransparent(true);
  subtitle_label_ = MakeLabel(this, 22, 64, 651, 24, 20);
  copyright_label_ = MakeLabel(this, 22, 104, 639, 21, 15);
  copyright_label_->SetAlignment(ui::TAlignment::taRightJustify);
  version_label_ = MakeLabel(this, 22, 103, 639, 21, 17);
  version_label_->SetTransparent(true);
  header_bevel_ = new ui::TBevel(this);
  header_bevel_->SetBounds(9, 137, 663, 9);
  header_bevel_->SetShape(ui::TBevelShape::bsBottomLine);
  // Zero size with AutoSize: the label takes its width and height from its caption.
  directory_prompt_label_ = MakeLabel(this, 22, 168, 0, 0, 12);
  directory_prompt_label_->SetAutoSize(true);
  directory_edit_ = new ui::TEdit(this);
  directory_edit_->SetBounds(336, 165, 234, 22);
  browse_button_ = MakeButton(this, 584, 163, 80, 27);
  buttons_bevel_ = new ui::TBevel(this);
  buttons_bevel_->SetBounds(9, 198, 663, 10);
  buttons_bevel_->SetShape(ui::TBevelShape::bsBottomLine);
  about_button_ = MakeButton(this, 16, 224, 192, 27);
  license_button_ = MakeButton(this, 223, 224, 192, 27);
  install_button_ = MakeButton(this, 457, 224, 95, 27);
  // Enter presses Install, and Install also starts with the focus.
  install_button_->SetDefault(true);
  exit_button_ = MakeButton(this, 569, 224, 95, 27);
  SetActiveControl(install_button_);
  // With auto-run, the install command starts one timer tick after the window is shown.
  auto_run_timer_.SetInterval(200);

  OnCreate.Bind(this, &MainWindow::OnFormCreate);
  OnShow.Bind(this, &MainWindow::OnFormShow);
  OnKeyPress.Bind(this, &MainWindow::OnFormKeyPress);
  OnKeyDown.Bind(this, &MainWindow::OnFormKeyDown);
  OnCloseQuery.Bind(this, &MainWindow::OnFormCloseQuery);
  auto_run_timer_.OnTimer.Bind(this, &MainWindow::OnAutoRunTimer);
  browse_button_->OnClick.Bind(this, &MainWindow::OnBrowseClick);
  about_button_->OnClick.Bind(this, &MainWindow::OnAboutClick);
  license_button_->OnClick.Bind(this, &MainWindow::OnLicenseClick);
  install_button_->OnClick.Bind(this, &MainWindow::OnInstallClick);
  exit_button_->OnClick.Bind(this, &MainWindow::OnExitClick);
}

void MainWindow::OnFormShow(ui::TObject*) {
  // The timer starts only when the configuration asks for auto-run.
  if (config_.OptAutoRun) auto_run_timer_.SetEnabled(true);
}

void MainWindow::OnAutoRunTimer(ui::TObject*) {
  // Disabled first: a modal window opened by the install command runs its own message loop, and a
  // still-enabled timer would start the command again.
  auto_run_timer_.SetEnabled(false);
  OnInstallClick(install_button_);
}

void MainWindow::OnAboutClick(ui::TObject*) {
  text_viewer_->ShowTextFile(TextKind::Readme);
}

void MainWindow::OnLicenseClick(ui::TObject*) {
  text_viewer_->ShowTextFile(TextKind::License);
}

void MainWindow::OnExitClick(ui::TObject*) {
  // Close goes through OnFormCloseQuery, so the Exit button and Escape both ask for confirmation.
  Close();
}

void MainWindow::OnFormKeyPress(ui::TObject*, char& key) {
  if (key == ui::kCharEscape) Close();
}

// F1 opens the first viewer offered.
void MainWindow::OnFormKeyDown(ui::TObject*, uint16_t& key) {
  // Any key other than F1 is left to the focused control.
  if (key != ui::kVkF1) return;
  if (about_button_->Visible()) {
    OnAboutClick(about_button_);
  } else if (license_button_->Visible()) {
    OnLicenseClick(license_button_);
  }
}

void MainWindow::OnFormCloseQuery(ui::TObject*, bool& can_close) {
  // The product's genitive noun is substituted into the confirmation text.
  const int answer = ui::Dialogs().ShowMessage(
      {"", platform::Format(config_.MsgConfirmExit, {config_.ProductNounGenitive}),
       ui::DialogKind::Confirmation, ui::mbYes | ui::mbNo});
  // Only Yes lets the window close; No keeps the installer open.
  can_close = answer == ui::mrYes;
}

InstallOutcome MainWindow::Outcome() const {
  // A window whose run was prepared holds the result. Otherwise the outcome is whatever the
  // install command recorded (an unattended run, or files a killed run could not put back). With
  // no command, or one stopped by the checks, it is NotInstalled.
  if (install_window_ != nullptr && install_window_->Run() != nullptr) {
    return install_window_->Outcome();
  }
  return command_outcome_.value_or(InstallOutcome::NotInstalled);
}
