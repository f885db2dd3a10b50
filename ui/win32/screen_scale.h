// The form layer lays windows out in pixels of a 96-DPI screen; on a screen of another DPI
// (125 %, 150 %, 200 % display scaling) the Win32 realisation converts at its boundary, so
// that positions, sizes and fonts grow together with the system's own text and metrics.
#pragma once

namespace ui::win32 {

// The screen's DPI, read once (the program declares itself DPI-aware in its manifest).
int ScreenDpi();
// A test may lay windows out for another DPI than the screen's; 0 returns to the screen's.
void SetScreenDpiForTests(int dpi);

// A length of the layout in screen pixels.
int ToScreen(int layout);
// Screen pixels in the layout's units: rounded for a position or a size the system gave a
// window, rounded up for a measured extent, so that the layout leaves room for it.
int ToLayout(int screen);
int ToLayoutUp(int screen);

}  // namespace ui::win32
