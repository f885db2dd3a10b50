/*
 * A read-only, scrollable text window with word wrap, mouse selection and copying. TextViewProc
 * creates one TextView per window on WM_NCCREATE, keeps it in the window's extra bytes and deletes
 * it on WM_NCDESTROY; Handle answers the text, font, size, paint, scroll, key and mouse messages.
 * Every change of text, font or size runs Layout, which rebuilds lines_ as ranges into text_.
 * Painting, hit testing and scrolling all read lines_, and all measuring goes through Advance with
 * its per-font cache of character widths. The selection lies between anchor_ and caret_.
 */
#include "ui/win32/text_view.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

namespace ui::win32 {

namespace {

constexpr int kMargin = 2;    // between the border and the text, as an edit control keeps
constexpr int kTabChars = 8;  // a tab stop every eight average characters
constexpr int kWheelLines = 3;

// One line on screen: a whole paragraph or a piece of one, without its line break.
struct Line {
  // start indexes text_; lines are stored in order of start, which the binary search in LineOf
  // needs.
  size_t start;
  size_t length;
};

// A device context of the window with the font selected, for measuring.
class FontDc {
 public:
  // Selects the font, or the stock system font when none was set; the destructor puts the old
  // object back before releasing the DC.
  FontDc(HWND hwnd, HFONT font)
      : hwnd_(hwnd),
        dc_(GetDC(hwnd)),
        old_(SelectObject(dc_, font != nullptr ? font : GetStockObject(SYSTEM_FONT))) {}
  ~FontDc() {
    SelectObject(dc_, old_);
    ReleaseDC(hwnd_, dc_);
  }
  FontDc(const FontDc&) = delete;
  FontDc& operator=(const FontDc&) = delete;
  operator HDC() const { return dc_; }

 private:
  HWND hwnd_;
  HDC dc_;
  HGDIOBJ old_;
};

class TextView {
 public:
  explicit TextView(HWND hwnd) : hwnd_(hwnd) {}
  LRESULT Handle(UINT msg, WPARAM wp, LPARAM lp);

 private:
  void SetText(const wchar_t* text);
  void SetFont(HFONT font);
  // Breaks the text into lines at the window's width: a paragraph wraps after the last
  // blank that fits (blanks may hang past the edge), a word wider than the line is cut.
  void Layout();
  void WrapParagraph(HDC dc, size_t from, size_t end, int width);
  int Advance(HDC dc, wchar_t ch, int x);
  void Paint();
  void PaintLine(HDC dc, const Line& line, int y);
  int VisibleLines() const;
  void ScrollTo(int top);
  void ScrollBy(int lines) { ScrollTo(top_ + lines); }
  void Scrolled(WORD request);
  void KeyDown(WPARAM key);
  size_t LineOf(size_t position) const;
  size_t CharAt(POINT point);
  void Select(size_t anchor, size_t caret);
  void Copy() const;

  HWND hwnd_;
  HFONT font_ = nullptr;
  std::wstring text_;
  // Starts with one empty line so that lines_ is never empty; CharAt and WM_SIZE index it without
  // checking.
  std::vector<Line> lines_{{0, 0}};
  std::vector<int> widths_;  // the advance of each character measured so far, -1 if not yet
  int line_height_ = 16;
  int tab_width_ = 64;
  int top_ = 0;                    // the first line in view
  size_t anchor_ = 0, caret_ = 0;  // the selection lies between them
  bool selecting_ = false;
};

void TextView::SetText(const wchar_t* text) {
  // A null text counts as empty; the selection and the scroll position start over.
  text_ = text != nullptr ? text : L"";
  anchor_ = caret_ = 0;
  top_ = 0;
  Layout();
  ScrollTo(0);
  InvalidateRect(hwnd_, nullptr, FALSE);
}

void TextView::SetFont(HFONT font) {
  font_ = font;
  // Cached widths belong to the old font and must be measured again.
  widths_.clear();
  FontDc dc(hwnd_, font_);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  // Kept at least 1 because line height and tab width are divisors in Paint, VisibleLines, CharAt
  // and Advance.
  line_height_ = std::max<int>(1, metrics.tmHeight);
  tab_width_ = std::max<int>(1, metrics.tmAveCharWidth * kTabChars);
  Layout();
  ScrollTo(top_);
}

int TextView::Advance(HDC dc, wchar_t ch, int x) {
  // A tab reaches the next stop: at x 10 with stops every 64, it advances 54.
  if (ch == L'\t') return tab_width_ - x % tab_width_;
  // The cache covers every UTF-16 code unit and is allocated on the first measurement, so
  // widths_[ch] needs no range check.
  if (widths_.empty()) widths_.assign(0x10000, -1);
  int& width = widths_[ch];
  if (width < 0) {
    INT measured = 0;
    // A failed measurement counts as zero width and is cached as such.
    width = GetCharWidth32W(dc, ch, ch, &measured) ? measured : 0;
  }
  return width;
}

void TextView::Layout() {
  RECT client{};
  GetClientRect(hwnd_, &client);
  // Width is at least 1, so a tiny window still wraps one character per line.
  const int width = std::max<int>(1, client.right - 2 * kMargin);
  lines_.clear();
  FontDc dc(hwnd_, font_);
  size_t from = 0;
  for (;;) {
    // Each paragraph ends at a CR or LF, and CR LF counts as one break. The last paragraph is
    // always added, even when empty, so "a\r\nb\n" gives the lines "a", "b" and an empty one.
    const size_t end = std::min(text_.find_first_of(L"\r\n", from), text_.size());
    WrapParagraph(dc, from, end, width);
    if (end == text_.size()) break;
    from = end + (text_.compare(end, 2, L"\r\n") == 0 ? 2 : 1);
  }
}

void TextView::WrapParagraph(HDC dc, size_t from, size_t end, int width) {
  size_t start = from;
  size_t after_blank = std::wstring::npos;  // where a break may fall in this line
  int x = 0;
  for (size_t i = from; i < end; ++i) {
    const wchar_t ch = text_[i];
    const int advance = Advance(dc, ch, x);
    // Blanks never cause a break, so they may run past the edge; they only mark where the next
    // break may fall.
    if (ch == L' ' || ch == L'\t') {
      x += advance;
      after_blank = i + 1;
      continue;
    }
    // i > start keeps at least one character per line, so a character wider than the line still
    // gets placed and the loop always moves on.
    if (x + advance > width && i > start) {
      const size_t cut = after_blank != std::wstring::npos ? after_blank : i;
      lines_.push_back({start, cut - start});
      start = cut;
      after_blank = std::wstring::npos;
      x = 0;
      // x is measured again for the word carried to the new line. At width 50 with 10-pixel
      // characters, "abc def" breaks at e: the line is "abc ", and x becomes 10 for d before e is
      // added.
      for (size_t k = start; k < i; ++k) x += Advance(dc, text_[k], x);
    }
    x += advance;
  }
  // The rest of the paragraph; an empty paragraph gives one empty line.
  lines_.push_back({start, end - start});
}

void TextView::Paint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd_, &ps);
  HGDIOBJ old = SelectObject(dc, font_ != nullptr ? font_ : GetStockObject(SYSTEM_FONT));
  // The background is filled here because WM_ERASEBKGND does nothing, so the window is never
  // erased and redrawn in two steps.
  FillRect(dc, &ps.rcPaint, GetSysColorBrush(COLOR_WINDOW));
  SetBkMode(dc, TRANSPARENT);
  // Only lines meeting the update area are drawn: the first from its top, and the loop stops at
  // its bottom.
  const int first = top_ + ps.rcPaint.top / line_height_;
  for (int i = first; i < static_cast<int>(lines_.size()); ++i) {
    const int y = (i - top_) * line_height_;
    if (y >= ps.rcPaint.bottom) break;
    PaintLine(dc, lines_[static_cast<size_t>(i)], y);
  }
  SelectObject(dc, old);
  EndPaint(hwnd_, &ps);
}

// The line in runs of characters that are all selected or all not, a tab on its own.
void TextView::PaintLine(HDC dc, const Line& line, int y) {
  const size_t from = std::min(anchor_, caret_);
  const size_t to = std::max(anchor_, caret_);
  const auto selected = [&](size_t i) { return i >= from && i < to; };
  const COLORREF text_colour =
      GetSysColor(IsWindowEnabled(hwnd_) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
  std::vector<INT> dx;
  const size_t end = line.start + line.length;
  int x = 0;
  for (size_t i = line.start; i < end;) {
    const bool in_selection = selected(i);
    size_t j = i;
    int width = 0;
    dx.clear();
    if (text_[i] == L'\t') {
      width = Advance(dc, L'\t', x);
      j = i + 1;
    } else {
      // Each run ends at a tab or where the selection starts or ends.
      for (; j < end && text_[j] != L'\t' && selected(j) == in_selection; ++j) {
        // The advances passed to ExtTextOutW place each character where Advance measured it, so
        // the drawing matches the wrapping and CharAt.
        dx.push_back(Advance(dc, text_[j], x + width));
        width += dx.back();
      }
    }
    if (in_selection) {
      const RECT box{kMargin + x, y, kMargin + x + width, y + line_height_};
      FillRect(dc, &box, GetSysColorBrush(COLOR_HIGHLIGHT));
    }
    // A tab draws nothing but its highlight.
    if (!dx.empty()) {
      SetTextColor(dc, in_selection ? GetSysColor(COLOR_HIGHLIGHTTEXT) : text_colour);
      ExtTextOutW(dc, kMargin + x, y, 0, nullptr, text_.data() + i, static_cast<UINT>(j - i),
                  dx.data());
    }
    x += width;
    i = j;
  }
}

int TextView::VisibleLines() const {
  RECT client{};
  GetClientRect(hwnd_, &client);
  // Counts whole lines only, and at least 1 even in a window lower than one line.
  return std::max<int>(1, client.bottom / line_height_);
}

void TextView::ScrollTo(int top) {
  // The last top that still fills the view: 10 lines with 4 visible allow tops 0 to 6.
  const int last = std::max<int>(0, static_cast<int>(lines_.size()) - VisibleLines());
  top = std::clamp(top, 0, last);
  if (top != top_) {
    top_ = top;
    InvalidateRect(hwnd_, nullptr, FALSE);
  }
  // Without the scroll bar style only the position is kept.
  if ((GetWindowLongW(hwnd_, GWL_STYLE) & WS_VSCROLL) == 0) return;
  // The bar stays when there is nothing to scroll, so the width to wrap at stays too.
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL | SIF_DISABLENOSCROLL;
  info.nMax = static_cast<int>(lines_.size()) - 1;
  info.nPage = static_cast<UINT>(VisibleLines());
  info.nPos = top_;
  SetScrollInfo(hwnd_, SB_VERT, &info, TRUE);
}

void TextView::Scrolled(WORD request) {
  switch (request) {
    case SB_LINEUP:
      return ScrollBy(-1);
    case SB_LINEDOWN:
      return ScrollBy(1);
    case SB_PAGEUP:
      return ScrollBy(-VisibleLines());
    case SB_PAGEDOWN:
      return ScrollBy(VisibleLines());
    case SB_TOP:
      return ScrollTo(0);
    case SB_BOTTOM:
      // The line count is clamped by ScrollTo to the last full view.
      return ScrollTo(static_cast<int>(lines_.size()));
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      SCROLLINFO info{};
      info.cbSize = sizeof info;
      info.fMask = SIF_TRACKPOS;
      // nTrackPos holds the full 32-bit thumb position, unlike the 16-bit one in the message.
      GetScrollInfo(hwnd_, SB_VERT, &info);
      return ScrollTo(info.nTrackPos);
    }
    default:
      return;
  }
}

// The keys scroll as the scroll bar's parts do.
void TextView::KeyDown(WPARAM key) {
  constexpr struct {
    WPARAM key;
    WORD request;
  } kScrollKeys[] = {{VK_UP, SB_LINEUP},     {VK_DOWN, SB_LINEDOWN}, {VK_PRIOR, SB_PAGEUP},
                     {VK_NEXT, SB_PAGEDOWN}, {VK_HOME, SB_TOP},      {VK_END, SB_BOTTOM}};
  for (const auto& scroll : kScrollKeys) {
    if (scroll.key == key) return Scrolled(scroll.request);
  }
  // The high bit of GetKeyState is set while Ctrl is down, so a non-negative value means Ctrl is
  // up and the shortcuts below are skipped.
  if (GetKeyState(VK_CONTROL) >= 0) return;
  if (key == 'A') Select(0, text_.size());
  if (key == 'C' || key == VK_INSERT) Copy();
}

size_t TextView::LineOf(size_t position) const {
  const auto after = std::upper_bound(lines_.begin(), lines_.end(), position,
                                      [](size_t p, const Line& line) { return p < line.start; });
  return after == lines_.begin() ? 0 : static_cast<size_t>(after - lines_.begin() - 1);
}

size_t TextView::CharAt(POINT point) {
  // A point above the window picks the line before the first in view; the index is clamped into
  // lines_.
  const int row = point.y < 0 ? -1 : point.y / line_height_;
  const int index = std::clamp(top_ + row, 0, static_cast<int>(lines_.size()) - 1);
  const Line& line = lines_[static_cast<size_t>(index)];
  FontDc dc(hwnd_, font_);
  int x = 0;
  for (size_t i = line.start; i < line.start + line.length; ++i) {
    const int advance = Advance(dc, text_[i], x);
    // A point left of a character's middle lands before it: with margin 2 and 10-pixel characters,
    // x 6 gives start and x 8 gives start + 1.
    if (kMargin + x + advance / 2 > point.x) return i;
    x += advance;
  }
  // A point right of the last character gives the line's end.
  return line.start + line.length;
}

void TextView::Select(size_t anchor, size_t caret) {
  // Both ends are clamped to the text length, so EM_SETSEL with large values selects to the end.
  anchor_ = std::min(anchor, text_.size());
  caret_ = std::min(caret, text_.size());
  InvalidateRect(hwnd_, nullptr, FALSE);
}

void TextView::Copy() const {
  const size_t from = std::min(anchor_, caret_);
  const size_t to = std::max(anchor_, caret_);
  // An empty selection leaves the clipboard untouched.
  if (from == to || !OpenClipboard(hwnd_)) return;
  EmptyClipboard();
  // Room for the selection plus the terminating NUL that CF_UNICODETEXT needs.
  if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (to - from + 1) * sizeof(wchar_t))) {
    auto* copy = static_cast<wchar_t*>(GlobalLock(memory));
    std::copy(text_.begin() + static_cast<ptrdiff_t>(from),
              text_.begin() + static_cast<ptrdiff_t>(to), copy);
    copy[to - from] = L'\0';
    GlobalUnlock(memory);
    // After a successful SetClipboardData the clipboard owns the memory; only on failure is it
    // freed here.
    if (SetClipboardData(CF_UNICODETEXT, memory) == nullptr) GlobalFree(memory);
  }
  CloseClipboard();
}

LRESULT TextView::Handle(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CREATE:
      // The window's creation text becomes its first content.
      SetText(reinterpret_cast<const CREATESTRUCTW*>(lp)->lpszName);
      return 0;
    case WM_SETTEXT:
      SetText(reinterpret_cast<const wchar_t*>(lp));
      return TRUE;
    case WM_GETTEXT: {
      // A zero-sized buffer gets nothing; otherwise it gets at most wp - 1 characters plus a NUL,
      // and the count without the NUL is returned.
      if (wp == 0) return 0;
      const size_t n = std::min(static_cast<size_t>(wp) - 1, text_.size());
      auto* out = reinterpret_cast<wchar_t*>(lp);
      std::copy_n(text_.begin(), n, out);
      out[n] = L'\0';
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(text_.size());
    case WM_SETFONT:
      SetFont(reinterpret_cast<HFONT>(wp));
      // The low word of lParam asks for a redraw.
      if (LOWORD(lp)) InvalidateRect(hwnd_, nullptr, FALSE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(font_);
    case WM_SIZE: {
      // The first character in view stays in view.
      const size_t first = lines_[static_cast<size_t>(top_)].start;
      Layout();
      // After rewrapping, the line holding that character becomes the top.
      top_ = static_cast<int>(LineOf(first));
      ScrollTo(top_);
      InvalidateRect(hwnd_, nullptr, FALSE);
      return 0;
    }
    case WM_ERASEBKGND:
      // Background erasing is skipped; Paint fills the background itself.
      return 1;
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ENABLE:
      InvalidateRect(hwnd_, nullptr, FALSE);
      return 0;
    case WM_VSCROLL:
      Scrolled(LOWORD(wp));
      return 0;
    case WM_MOUSEWHEEL:
      // One notch forward scrolls up by three lines: a delta of 120 gives ScrollBy(-3).
      ScrollBy(-GET_WHEEL_DELTA_WPARAM(wp) * kWheelLines / WHEEL_DELTA);
      return 0;
    case WM_KEYDOWN:
      KeyDown(wp);
      return 0;
    case WM_LBUTTONDOWN: {
      SetFocus(hwnd_);
      // Capture keeps mouse moves coming while the drag leaves the window.
      SetCapture(hwnd_);
      selecting_ = true;
      // Coordinates are made signed, so points above or left of the window stay negative.
      const size_t at = CharAt({static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))});
      // Shift extends from the existing anchor; a plain click sets an empty selection at the
      // point.
      Select((wp & MK_SHIFT) != 0 ? anchor_ : at, at);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (selecting_) {
        const POINT at{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
        // Dragging above or below the view scrolls one line per mouse move.
        if (at.y < 0) ScrollBy(-1);
        if (at.y >= VisibleLines() * line_height_) ScrollBy(1);
        Select(anchor_, CharAt(at));
      }
      return 0;
    case WM_LBUTTONUP:
      if (selecting_) ReleaseCapture();
      return 0;
    case WM_CAPTURECHANGED:
      // Any loss of capture, ReleaseCapture included, ends the drag.
      selecting_ = false;
      return 0;
    case EM_SETSEL:
      Select(static_cast<size_t>(wp),
             static_cast<int>(lp) < 0 ? text_.size() : static_cast<size_t>(lp));
      return 0;
    case EM_SCROLLCARET: {
      // Scrolls only as far as needed to bring the caret's line into view.
      const int line = static_cast<int>(LineOf(caret_));
      if (line < top_) ScrollTo(line);
      if (line >= top_ + VisibleLines()) ScrollTo(line - VisibleLines() + 1);
      return TRUE;
    }
    default:
      return DefWindowProcW(hwnd_, msg, wp, lp);
  }
}

LRESULT CALLBACK TextViewProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto* view = reinterpret_cast<TextView*>(GetWindowLongPtrW(hwnd, 0));
  if (msg == WM_NCCREATE) {
    view = new TextView(hwnd);
    SetWindowLongPtrW(hwnd, 0, reinterpret_cast<LONG_PTR>(view));
  }
  // Messages that come before WM_NCCREATE find no view and get default handling.
  if (view == nullptr) return DefWindowProcW(hwnd, msg, wp, lp);
  if (msg == WM_NCDESTROY) {
    // The pointer is cleared before the delete, so no later message finds a deleted view.
    SetWindowLongPtrW(hwnd, 0, 0);
    delete view;
    return DefWindowProcW(hwnd, msg, wp, lp);
  }
  return view->Handle(msg, wp, lp);
}

}  // namespace

void RegisterTextView() {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = TextViewProc;
  wc.cbWndExtra = sizeof(LONG_PTR);  // the view
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32513));  // the I-beam
  wc.lpszClassName = kTextViewClass;
  RegisterClassExW(&wc);
}

}  // namespace ui::win32
