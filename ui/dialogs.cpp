/*
 * Provides the dialog service in force: an installed one if any, otherwise a built-in one that
 * cancels every dialog.
 */
#include "ui/dialogs.h"

namespace ui {

namespace {

// Answers as a user who closes every dialog: the box's escape answer.
class CancellingDialogs : public DialogService {
 public:
  int ShowMessage(const MessageRequest& request) override {
    // Cancel is preferred over No, and No over OK: mbYes | mbNo | mbCancel gives mrCancel, and
    // mbYes | mbNo gives mrNo.
    if ((request.buttons & mbCancel) != 0) return mrCancel;
    if ((request.buttons & mbNo) != 0) return mrNo;
    return mrOk;
  }
  std::optional<std::string> OpenFile(const OpenFileRequest&) override { return std::nullopt; }
  std::optional<std::string> SelectDirectory(const std::string&) override { return std::nullopt; }
  void ProcessMessages() override {}
  void SetBusyCursor(bool) override {}
};

CancellingDialogs cancelling;
DialogService* installed = nullptr;

}  // namespace

DialogService& Dialogs() {
  return installed != nullptr ? *installed : cancelling;
}

void SetDialogs(DialogService* service) {
  // Only the pointer is kept, so the service must outlive its installation. Passing nullptr brings
  // the cancelling service back.
  installed = service;
}

}  // namespace ui
