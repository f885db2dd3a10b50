/*
 * Sends each message of a run that has no window to its RunLog, prefixed by its kind, and answers
 * every question itself. AskRetry keeps a retry count per question text and pauses between tries.
 * A dialog message is answered Yes, otherwise OK, otherwise Cancel, depending on which buttons it
 * offers.
 */
#include "shell/unattended.h"

#include <thread>

#include "engine/install_event_log.h"
#include "records/run_log.h"

UnattendedView::UnattendedView(RunLog& log, Pause pause)
    : log_(log), pause_(std::move(pause)), prompts_(log) {
  // Without a pause supplied, the view really sleeps between retries.
  if (!pause_) pause_ = [](std::chrono::milliseconds time) { std::this_thread::sleep_for(time); };
}

bool UnattendedView::AskRetry(const std::string& question) {
  if (question != retried_question_) {
    retried_question_ = question;
    retries_ = 0;
    log_.Line(question);
  }
  // The same question gets true five times, then false with "Next". Clearing the question makes a
  // later identical one count as new, so it is logged and tried again.
  if (retries_ == kRetries) {
    retried_question_.clear();
    log_.Line("Next");
    return false;
  }
  ++retries_;
  pause_(kRetryPause);
  return true;
}

void UnattendedView::ShowError(const std::string& text) {
  log_.Line("error: " + text);
}

void UnattendedView::ShowReport(const std::string& text) {
  log_.Line("report: " + text);
}

void UnattendedView::Record(InstallEvent event, const std::string& subject) {
  LogInstallEvent(log_, event, subject);
}

void UnattendedView::LoggedPrompts::Alert(const std::string& caption, const std::string& text) {
  log_.Line(caption + ": " + text);
}

int UnattendedDialogs::ShowMessage(const ui::MessageRequest& request) {
  log_.Line("message: " + request.text);
  // Yes wins over OK when both are offered.
  if ((request.buttons & ui::mbYes) != 0) return ui::mrYes;
  if ((request.buttons & ui::mbOK) != 0) return ui::mrOk;
  return ui::mrCancel;
}
