// The zip reader's own questions and notices on the terminal: a y/n answer from standard input
// (no answer, or no terminal, means no); notices go to standard error. The reader's choosers
// ("?" as the archive or the destination) have no terminal form and stay cancelled.
#pragma once

#include <string>

#include "archive/reader_prompts.h"
#include "tools/unzipper/console.h"

class TerminalPrompts : public ReaderPrompts {
 public:
  explicit TerminalPrompts(Console& console) : console_(console) {}
  bool ConfirmDiskInserted(const std::string& request) override;
  void Alert(const std::string& caption, const std::string& text) override;

 private:
  Console& console_;
};
