// The installer's entry: the command line, the windows (unless it runs without any), the
// exit status.
#include <windows.h>
// windows.h first.
#include <commctrl.h>
#include <objbase.h>

#include "platform/command_line.h"
#include "platform/win32/wide.h"
#include "shell/installer_program.h"
#include "ui/forms.h"
#include "ui/win32/win32_ui.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  // A drive without a medium is probed by the Program Files search: no system prompt.
  SetErrorMode(SEM_FAILCRITICALERRORS);
  CoInitialize(nullptr);
  wchar_t path[32768] = {};
  GetModuleFileNameW(nullptr, path, 32768);
  ui::Application().SetExeName(platform::win32::Narrow(path));
  const int status =
      RunInstaller(platform::CommandTail(platform::win32::Narrow(GetCommandLineW())), [] {
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
        InitCommonControlsEx(&controls);
        ui::win32::InstallWin32Ui();
      });
  CoUninitialize();
  return status;
}
