#include "tools/unzipper/terminal_prompts.h"

#include <iostream>
#include <string>

#include "tools/unzipper/console_text.h"

namespace {

std::string Captioned(const std::string& caption, const std::string& text) {
  return ToConsole(caption.empty() ? text : caption + ": " + text);
}

bool AskYesNo(const std::string& question) {
  std::cerr << question << " [y/n] " << std::flush;
  std::string answer;
  if (!std::getline(std::cin, answer)) {
    std::cerr << '\n';
    return false;
  }
  return !answer.empty() && (answer[0] == 'y' || answer[0] == 'Y');
}

}  // namespace

bool TerminalPrompts::ConfirmReplace(const std::string& caption, const std::string& question) {
  return AskYesNo(Captioned(caption, question));
}

bool TerminalPrompts::ConfirmDiskInserted(const std::string& request) {
  return AskYesNo(ToConsole(request));
}

void TerminalPrompts::Alert(const std::string& caption, const std::string& text) {
  std::cerr << Captioned(caption, text) << '\n';
}
