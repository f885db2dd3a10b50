// The install window: a status line and a progress bar under the main window. It shows an
// install run's progress and answers its questions with message boxes; its activation runs
// the installation, and then it ends the program. The user cannot close it.
#pragma once

#include <memory>
#include <string>

#include "engine/install_outcome.h"
#include "engine/install_run.h"
#include "engine/install_view.h"
#include "shell/reader_dialogs.h"
#include "ui/forms.h"

class RunLog;

class InstallWindow : public ui::TForm, private InstallView {
 public:
  InstallWindow();

  ui::TPanel* frame_panel_;
  ui::TLabel* status_label_;
  ui::TProgressBar* progress_bar_;

  // The run that the next activation executes; `log` (not owned, may be null) gets what
  // became of each item, the error and the report.
  void Prepare(const ProductConfig& config, InstallChoice choice, RunLog* log = nullptr);
  // The prepared run; null before Prepare.
  const InstallRun* Run() const { return run_.get(); }
  // How the run ended; NotInstalled while none has.
  InstallOutcome Outcome() const { return outcome_; }

 private:
  void OnFormActivate(ui::TObject* sender);
  void OnFormCloseQuery(ui::TObject* sender, bool& can_close);

  void ShowStatus(const std::string& text) override;
  void SetProgressSteps(int total) override;
  void ShowProgress(int done) override;
  void KeepResponsive() override;
  bool AskRetry(const std::string& question) override;
  void CloseProgress() override;
  void ShowError(const std::string& text) override;
  void ShowReport(const std::string& text) override;
  void Record(InstallEvent event, const std::string& subject) override;
  ReaderPrompts& Prompts() override { return reader_dialogs_; }

  ReaderDialogs reader_dialogs_;
  std::unique_ptr<InstallRun> run_;
  RunLog* log_ = nullptr;
  bool run_started_ = false;
  InstallOutcome outcome_ = InstallOutcome::NotInstalled;
};
