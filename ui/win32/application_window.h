// The application object's window. It is never seen itself: it carries the application's
// title to the taskbar and owns the main form, so that the main form needs no taskbar
// button of its own, as with the platform's application object.
#pragma once

#include <windows.h>

#include <string_view>

namespace ui::win32 {

HWND ApplicationWindow();
// The program's own icon (its resource 1) in the size of the system metric SM_CXICON or
// SM_CXSMICON; the system's program icon when the program carries none.
HICON ProgramIcon(int metric);
void SetApplicationTitle(std::string_view title);
// The taskbar button appears with the first form shown.
void ShowApplicationWindow();
// The main form's minimize box minimizes the application: its forms hide with their owner.
void MinimizeApplication();

}  // namespace ui::win32
