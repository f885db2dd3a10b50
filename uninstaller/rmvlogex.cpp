// The uninstaller's entry: real message boxes, the command line, the exit code.
#include <windows.h>

#include "ui/win32/win32_ui.h"
#include "uninstaller/uninstall_program.h"

namespace {
// The command line after the program's own name.
std::string CommandTail() {
  const std::string line = GetCommandLineA();
  size_t at = 0;
  if (!line.empty() && line[0] == '"') {
    at = line.find('"', 1);
    at = at == std::string::npos ? line.size() : at + 1;
  } else {
    at = line.find_first_of(" \t");
    if (at == std::string::npos) at = line.size();
  }
  return line.substr(at);
}
}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  ui::win32::InstallWin32Ui();
  return RunUninstaller(SplitCommandLine(CommandTail()));
}
