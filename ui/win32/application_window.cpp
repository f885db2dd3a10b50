#include "ui/win32/application_window.h"

#include "platform/win32/wide.h"
#include "ui/forms.h"

namespace ui::win32 {

using platform::win32::Wide;

namespace {

constexpr wchar_t kApplicationClass[] = L"RIrovEROApplication";

HWND MainFormWindow() {
  TForm* main = Application().MainForm();
  return main != nullptr ? reinterpret_cast<HWND>(main->Handle()) : nullptr;
}

// The form that should have the focus: the main form, or the modal form that disabled it.
HWND FormToActivate() {
  HWND form = MainFormWindow();
  while (form != nullptr && !IsWindowEnabled(form)) {
    HWND popup = GetWindow(form, GW_ENABLEDPOPUP);
    if (popup == nullptr || popup == form) break;
    form = popup;
  }
  return form;
}

LRESULT CALLBACK ApplicationProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_SETFOCUS:
      // Chosen on the taskbar: the focus goes on to the form the user works in.
      if (HWND form = FormToActivate(); form != nullptr && IsWindowVisible(form)) SetFocus(form);
      return 0;
    case WM_CLOSE:
      // Closed from the taskbar: as the main form's close box, with its question.
      if (HWND form = MainFormWindow()) PostMessageW(form, WM_CLOSE, 0, 0);
      return 0;
    default:
      return DefWindowProcW(hwnd, msg, wp, lp);
  }
}

}  // namespace

HICON ProgramIcon(int metric) {
  const int size = GetSystemMetrics(metric);
  auto* icon = static_cast<HICON>(
      LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON, size, size, 0));
  return icon != nullptr ? icon : LoadIconW(nullptr, MAKEINTRESOURCEW(32512));
}

HWND ApplicationWindow() {
  static HWND window = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = ApplicationProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hIcon = ProgramIcon(SM_CXICON);
    wc.hIconSm = ProgramIcon(SM_CXSMICON);
    wc.lpszClassName = kApplicationClass;
    RegisterClassExW(&wc);
    // No size: only its taskbar button is seen.
    return CreateWindowExW(0, kApplicationClass, L"",
                           WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                           GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0,
                           0, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  }();
  return window;
}

void SetApplicationTitle(std::string_view title) {
  SetWindowTextW(ApplicationWindow(), Wide(title).c_str());
}

void ShowApplicationWindow() {
  HWND window = ApplicationWindow();
  if (!IsWindowVisible(window)) ShowWindow(window, SW_SHOWNOACTIVATE);
}

void MinimizeApplication() {
  ShowWindow(ApplicationWindow(), SW_MINIMIZE);
}

}  // namespace ui::win32
