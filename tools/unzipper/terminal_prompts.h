// The zip reader's questions on the terminal: they read y/n from standard input (no answer,
// or no terminal, means no); notices go to standard error. The reader's choosers ("?" as the
// archive or the destination) have no terminal form and stay cancelled.
#pragma once

#include <string>

#include "archive/reader_prompts.h"

class TerminalPrompts : public ReaderPrompts {
 public:
  bool ConfirmReplace(const std::string& caption, const std::string& question) override;
  bool ConfirmDiskInserted(const std::string& request) override;
  void Alert(const std::string& caption, const std::string& text) override;
};
