// The zip reader's questions and notices answered with the installer's dialogs.
#pragma once

#include <optional>
#include <string>

#include "archive/reader_prompts.h"

// Holds no state of its own: each override forwards to ui::Dialogs() when it is called, so an
// instance can be passed wherever a ReaderPrompts is expected.
class ReaderDialogs : public ReaderPrompts {
 public:
  std::optional<std::string> ChooseArchive(const ArchiveChoice& choice) override;
  std::optional<std::string> ChooseDestination(const std::string& start) override;
  bool ConfirmReplace(const std::string& caption, const std::string& question) override;
  bool ConfirmDiskInserted(const std::string& request) override;
  void Alert(const std::string& caption, const std::string& text) override;
  void ShowBusy(bool busy) override;
  void ProcessMessages() override;
};
