/*
 * Asks the console whether the requested disk is inserted and confirms only on an answer starting
 * with y or Y; alerts go to its error output, prefixed by any caption.
 */
#include "tools/unzipper/terminal_prompts.h"

#include "tools/unzipper/terminal.h"

bool TerminalPrompts::ConfirmDiskInserted(const std::string& request) {
  const auto answer = console_.Ask(request + " [y/n] ");
  StopIfInterrupted();
  return answer && !answer->empty() && (answer->front() == 'y' || answer->front() == 'Y');
}

void TerminalPrompts::Alert(const std::string& caption, const std::string& text) {
  console_.Error(caption.empty() ? text : caption + ": " + text);
}
