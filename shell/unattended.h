// What answers an installation that runs without any window (/S): the install run's view and
// the dialog service for the checks before it. Nothing is shown and nobody is asked; every
// message goes to the run's log, and every question gets the answer that loses nothing.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "engine/install_view.h"
#include "ui/dialogs.h"

class RunLog;

class UnattendedView : public InstallView {
 public:
  using Pause = std::function<void(std::chrono::milliseconds)>;
  static constexpr int kRetries = 5;
  static constexpr std::chrono::milliseconds kRetryPause{1000};

  // `pause` waits between the tries of a locked file (a test passes its own).
  explicit UnattendedView(RunLog& log, Pause pause = nullptr);

  void ShowStatus(const std::string&) override {}
  void SetProgressSteps(int) override {}
  void ShowProgress(int) override {}
  void KeepResponsive() override {}
  // A locked file is tried again kRetries times, kRetryPause apart, then left ("Next"): the
  // old file stays and the report names it.
  bool AskRetry(const std::string& question) override;
  void CloseProgress() override {}
  void ShowError(const std::string& text) override;
  void ShowReport(const std::string& text) override;
  void Record(InstallEvent event, const std::string& subject) override;
  // The reader asks nothing of nobody: every choice cancelled, every notice logged.
  ReaderPrompts& Prompts() override { return prompts_; }

 private:
  class LoggedPrompts : public ReaderPrompts {
   public:
    explicit LoggedPrompts(RunLog& log) : log_(log) {}
    void Alert(const std::string& caption, const std::string& text) override;

   private:
    RunLog& log_;
  };

  RunLog& log_;
  Pause pause_;
  LoggedPrompts prompts_;
  std::string retried_question_;
  int retries_ = 0;
};

class UnattendedDialogs : public ui::DialogService {
 public:
  explicit UnattendedDialogs(RunLog& log) : log_(log) {}

  // Logs the text; a question is answered Yes (the old shared components are replaced: the
  // installation keeps their originals for its removal), anything else as its OK or Cancel.
  int ShowMessage(const ui::MessageRequest& request) override;
  std::optional<std::string> OpenFile(const ui::OpenFileRequest&) override { return {}; }
  std::optional<std::string> SelectDirectory(const std::string&) override { return {}; }
  void ProcessMessages() override {}
  void SetBusyCursor(bool) override {}

 private:
  RunLog& log_;
};
