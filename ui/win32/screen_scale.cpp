/*
 * Converts lengths between the 96-DPI layout and the screen, whose DPI is read once from the
 * screen's device context and replaced by a positive test value while one is set.
 */
#include "ui/win32/screen_scale.h"

#include <windows.h>

namespace ui::win32 {

namespace {

constexpr int kLayoutDpi = 96;

int dpi_for_tests = 0;

}  // namespace

int ScreenDpi() {
  static const int dpi = [] {
    HDC dc = GetDC(nullptr);
    const int value = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);
    return value > 0 ? value : kLayoutDpi;
  }();
  return dpi_for_tests > 0 ? dpi_for_tests : dpi;
}

void SetScreenDpiForTests(int dpi) {
  dpi_for_tests = dpi;
}

int ToScreen(int layout) {
  return MulDiv(layout, ScreenDpi(), kLayoutDpi);
}

int ToLayout(int screen) {
  return MulDiv(screen, kLayoutDpi, ScreenDpi());
}

int ToLayoutUp(int screen) {
  const int dpi = ScreenDpi();
  // Rounds up, toward zero for negatives: at 120 DPI, 13 screen pixels give 11, where ToLayout's
  // rounding gives 10.
  return screen >= 0 ? (screen * kLayoutDpi + dpi - 1) / dpi : -((-screen * kLayoutDpi) / dpi);
}

}  // namespace ui::win32
