// The uninstaller's entry: real message boxes, the command line, the exit code.
#include <windows.h>

#include "platform/command_line.h"
#include "platform/win32/wide.h"
#include "ui/win32/win32_ui.h"
#include "uninstaller/uninstall_program.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  ui::win32::InstallWin32Ui();
  return RunUninstaller(platform::SplitCommandLine(
      platform::CommandTail(platform::win32::Narrow(GetCommandLineW()))));
}
