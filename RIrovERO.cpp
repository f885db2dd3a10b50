// The installer's entry: the application object, the main window, the message loop.
#include <windows.h>
// windows.h first.
#include <commctrl.h>
#include <objbase.h>

#include "shell/main_window.h"
#include "ui/forms.h"
#include "ui/win32/win32_ui.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  // A drive without a medium is probed by the Program Files search: no system prompt.
  SetErrorMode(SEM_FAILCRITICALERRORS);
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  CoInitialize(nullptr);
  ui::win32::InstallWin32Ui();

  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  ui::Application().SetExeName(path);
  const MainWindow* main_window = ui::Application().CreateForm<MainWindow>();
  ui::Application().Run();
  const auto outcome = static_cast<int>(main_window->Outcome());
  ui::Application().DestroyForms();
  CoUninitialize();
  return outcome;
}
