// Dialogs of the zip reader answered on the terminal: questions read y/n from standard
// input (no answer, or no terminal, means no), messages go to standard error.
#pragma once

#include "ui/dialogs.h"

class TerminalDialogs : public ui::DialogService {
 public:
  int ShowMessage(const ui::MessageRequest& request) override;
  std::optional<std::string> OpenFile(const ui::OpenFileRequest&) override { return std::nullopt; }
  std::optional<std::string> SelectDirectory(const std::string&) override { return std::nullopt; }
  void ProcessMessages() override {}
  void SetBusyCursor(bool) override {}
};
