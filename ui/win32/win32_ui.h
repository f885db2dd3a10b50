// Puts the form layer and the dialog service on real Win32 windows.
#pragma once

namespace ui::win32 {

// Registers the window classes and installs the realisation and the dialog service.
void InstallWin32Ui();

}  // namespace ui::win32
