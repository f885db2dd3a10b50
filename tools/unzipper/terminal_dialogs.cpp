/*
 * Shows a message on standard error in the console's encoding; when it offers Yes, it reads a
 * line, takes an answer starting with y or Y as yes, and takes anything else, or ended input, as
 * no.
 */
#include "tools/unzipper/terminal_dialogs.h"

#include <iostream>
#include <string>

#include "tools/unzipper/console_text.h"

int TerminalDialogs::ShowMessage(const ui::MessageRequest& request) {
  const std::string caption = request.caption.empty() ? "" : request.caption + ": ";
  std::cerr << ToConsole(caption + request.text);
  if ((request.buttons & ui::mbYes) == 0) {
    std::cerr << '\n';
    return ui::mrOk;
  }
  std::cerr << " [y/n] " << std::flush;
  std::string answer;
  if (!std::getline(std::cin, answer)) {
    std::cerr << '\n';
    return ui::mrNo;
  }
  return !answer.empty() && (answer[0] == 'y' || answer[0] == 'Y') ? ui::mrYes : ui::mrNo;
}
