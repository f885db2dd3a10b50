/*
 * Prepare builds an InstallRun that reports back through this window as its InstallView, and the
 * first activation executes it, keeps its outcome and terminates the application. Status text and
 * progress go to the label and bar, and questions go to message boxes. Errors, reports and
 * per-item events are also written to the run log when one was given. Prepare has to come before
 * the window is shown, or activation finds no run and does nothing.
 */
#include "shell/install_window.h"

#include "engine/install_event_log.h"
#include "records/run_log.h"
#include "ui/dialogs.h"

InstallWindow::InstallWindow() {
  SetBorderStyle(ui::TBorderStyle::bsNone);
  SetBorderIcons(0);
  Font() = {"Arial", 11, false, false, ui::clWindowText, ui::kRussianCharset};
  SetClientSize(632, 65);

  frame_panel_ = new ui::TPanel(this);
  frame_panel_->SetBevelWidth(2);
  frame_panel_->SetAlign(ui::TAlign::alClient);
  status_label_ = new ui::TLabel(frame_panel_);
  status_label_->SetBounds(16, 13, 600, 16);
  status_label_->SetCaption("Copying...");
  progress_bar_ = new ui::TProgressBar(frame_panel_);
  progress_bar_->SetBounds(2, 37, 628, 16);
  progress_bar_->SetRange(0, 100);

  OnActivate.Bind(this, &InstallWindow::OnFormActivate);
  OnCloseQuery.Bind(this, &InstallWindow::OnFormCloseQuery);
}

void InstallWindow::Prepare(const ProductConfig& config, InstallChoice choice, RunLog* log) {
  log_ = log;
  // InstallView is a private base, so only code inside the class can make this conversion; the run
  // keeps the window as its view.
  run_ = std::make_unique<InstallRun>(config, std::move(choice), ui::Application().ExeName(),
                                      static_cast<InstallView&>(*this));
}

void InstallWindow::OnFormActivate(ui::TObject*) {
  // Activation comes again after every message box the run shows.
  if (run_started_ || !run_) return;
  // Set before Execute because the run's message boxes re-activate the form, and this flag keeps
  // those activations from starting a second run.
  run_started_ = true;
  outcome_ = run_->Execute();
  // Ending the message loop lets RunInstaller go on and read the outcome through the main window.
  ui::Application().Terminate();
}

void InstallWindow::OnFormCloseQuery(ui::TObject*, bool& can_close) {
  // Never true, so the window goes away only through CloseProgress or when the application ends.
  can_close = false;
}

void InstallWindow::ShowStatus(const std::string& text) {
  // The run shows the same status for every file: the label measures its text each time.
  if (text == status_label_->Caption()) return;
  status_label_->SetCaption(text);
}

void InstallWindow::SetProgressSteps(int total) {
  // Positions passed to ShowProgress are counted against this total: with 40 steps,
  // ShowProgress(10) fills a quarter of the bar.
  progress_bar_->SetRange(0, total);
}

void InstallWindow::ShowProgress(int done) {
  progress_bar_->SetPosition(done);
}

void InstallWindow::KeepResponsive() {
  // The run executes inside the activation handler, so pending messages have to be pumped here for
  // the window to repaint.
  ui::Application().ProcessMessages();
}

bool InstallWindow::AskRetry(const std::string& question) {
  // Only Ignore gives false; any other answer counts as a retry.
  return ui::Dialogs().ShowMessage(
             {"", question, ui::DialogKind::Warning, ui::mbRetry | ui::mbIgnore}) != ui::mrIgnore;
}

void InstallWindow::CloseProgress() {
  Hide();
}

void InstallWindow::ShowError(const std::string& text) {
  if (log_ != nullptr) log_->Line("error: " + text);
  ui::Dialogs().ShowMessage({"", text, ui::DialogKind::Error, ui::mbOK});
}

void InstallWindow::ShowReport(const std::string& text) {
  if (log_ != nullptr) log_->Line("report: " + text);
  ui::Dialogs().ShowMessage({"", text, ui::DialogKind::Information, ui::mbOK});
}

void InstallWindow::Record(InstallEvent event, const std::string& subject) {
  if (log_ != nullptr) LogInstallEvent(*log_, event, subject);
}
