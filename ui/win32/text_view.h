// A read-only text to read (the memo of the text viewer): a window class of our own in
// place of the system's edit control, which under Wine takes seconds to lay out a
// megabyte of wrapped paragraphs. It wraps words at its width by each character's advance,
// draws only the lines in view, scrolls by the scroll bar, the wheel and the keys (arrows,
// Page Up/Down, Home/End), and lets the mouse or Ctrl+A select and Ctrl+C copy.
// Its text comes and goes as any window's (WM_SETTEXT, WM_GETTEXT); EM_SETSEL and
// EM_SCROLLCARET select and bring the selection into view as in an edit control.
#pragma once

namespace ui::win32 {

inline constexpr wchar_t kTextViewClass[] = L"RIrovEROTextView";

void RegisterTextView();

}  // namespace ui::win32
