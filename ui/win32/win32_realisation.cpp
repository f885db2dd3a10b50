// Real windows for the form layer: forms and panels are windows of our own class, a
// read-only memo our text view (text_view.h), the other controls the system's STATIC, EDIT,
// BUTTON, LISTBOX, COMBOBOX and progress bar windows. Every text reaches them as UTF-16
// converted from UTF-8.
#include <windows.h>
// windows.h first.
#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <exception>
#include <map>
#include <tuple>
#include <vector>

#include "platform/win32/wide.h"
#include "ui/dialogs.h"
#include "ui/forms.h"
#include "ui/realisation.h"
#include "ui/win32/application_window.h"
#include "ui/win32/screen_scale.h"
#include "ui/win32/text_view.h"
#include "ui/win32/win32_realisation.h"

namespace ui::win32 {

using platform::win32::Narrow;
using platform::win32::Wide;

namespace {

// The window class of forms and panels, served by ContainerProc; kPreviousProc names the window
// property that keeps a subclassed control's own procedure for CallPrevious.
constexpr wchar_t kContainerClass[] = L"RIrovEROWindow";
constexpr wchar_t kPreviousProc[] = L"RIrovEROProc";
// In the layout's units (screen_scale.h).
constexpr int kCheckBoxSize = 13;
// The indent per list item level, and the extra height a combo box's window gets for its drop-down
// list, both in layout units.
constexpr int kIndentStep = 10;
constexpr int kDropDownHeight = 160;

// The size of the system's small icons (a folder in a list), in screen pixels.
int SmallIconSize() {
  return GetSystemMetrics(SM_CXSMICON);
}

// Attach stores each window's TControl in GWLP_USERDATA and Destroyed clears it, so a detached
// window, like a null one, gives null.
TControl* ControlOf(HWND hwnd) {
  return hwnd != nullptr ? reinterpret_cast<TControl*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA))
                         : nullptr;
}

HWND HandleOf(const TControl& control) {
  return reinterpret_cast<HWND>(control.Handle());
}

// clWindowText stands for the system's window text colour; any other value is used as a COLORREF
// as it stands.
COLORREF TextColour(const TFont& font) {
  return font.color == clWindowText ? GetSysColor(COLOR_WINDOWTEXT) : font.color;
}

// One HFONT per name, screen height, weight, slant and charset, kept in a static map for the
// program's life, so controls with equal settings share it; the map never frees a font.
HFONT FontFor(const TFont& font) {
  using Key = std::tuple<std::string, int, bool, bool, int>;
  static std::map<Key, HFONT> fonts;
  const int height = ToScreen(font.height);
  const Key key{font.name, height, font.bold, font.italic, font.charset};
  // operator[] inserts a null handle for a new key, and the next step fills it in.
  auto& made = fonts[key];
  if (made == nullptr) {
    made = CreateFontW(-height, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, font.italic, 0, 0,
                       static_cast<DWORD>(font.charset), OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                       DEFAULT_QUALITY, DEFAULT_PITCH, Wide(font.name).c_str());
  }
  return made;
}

struct FormStyle {
  DWORD style;
  DWORD ex_style;
};

// Any border but none gets a caption, a sizeable one a thick frame, a dialog one the modal frame
// and never a minimise or maximise box.
FormStyle StyleOf(const TForm& form) {
  DWORD style = WS_POPUP | WS_CLIPSIBLINGS;
  DWORD ex = WS_EX_CONTROLPARENT;
  if (form.BorderStyle() != TBorderStyle::bsNone) style |= WS_CAPTION;
  if (form.BorderStyle() == TBorderStyle::bsSizeable) style |= WS_THICKFRAME;
  if (form.BorderStyle() == TBorderStyle::bsDialog) ex |= WS_EX_DLGMODALFRAME;
  if (form.BorderIcons() & biSystemMenu) style |= WS_SYSMENU;
  if (form.BorderStyle() != TBorderStyle::bsDialog) {
    if (form.BorderIcons() & biMinimize) style |= WS_MINIMIZEBOX;
    if (form.BorderIcons() & biMaximize) style |= WS_MAXIMIZEBOX;
  }
  return {style, ex};
}

// A bottom-line bevel is a two-pixel etched line at the bottom of its box; a combo box's
// window reaches down over its dropped-down list.
RECT WindowBox(const TControl& c) {
  if (const auto* bevel = dynamic_cast<const TBevel*>(&c);
      bevel != nullptr && bevel->Shape() == TBevelShape::bsBottomLine) {
    return {c.Left(), c.Top() + c.Height() - 2, c.Left() + c.Width(), c.Top() + c.Height()};
  }
  // A combo box 21 units high gets a window 181 units high.
  const int drop = dynamic_cast<const TComboBox*>(&c) != nullptr ? kDropDownHeight : 0;
  return {c.Left(), c.Top(), c.Left() + c.Width(), c.Top() + c.Height() + drop};
}

// The window's box on the screen: each edge scaled, so that controls that meet still meet.
RECT ScreenBox(const TControl& c) {
  // Two controls that meet at 100 both scale that same 100; a scaled width could round differently
  // and leave a gap or an overlap.
  const RECT r = WindowBox(c);
  return {ToScreen(r.left), ToScreen(r.top), ToScreen(r.right), ToScreen(r.bottom)};
}

bool IsTransparentLabel(const TControl& c) {
  const auto* label = dynamic_cast<const TLabel*>(&c);
  return label != nullptr && label->Transparent();
}

// Our window procedure in front of a system control's own.
void Subclass(HWND hwnd, WNDPROC proc) {
  // SetWindowLongPtrW returns the procedure it replaces, which is kept as a window property; call
  // this once per window, since a second call would store our own procedure as the previous one.
  SetPropW(hwnd, kPreviousProc,
           reinterpret_cast<HANDLE>(
               SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc))));
}

LRESULT CallPrevious(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  return CallWindowProcW(reinterpret_cast<WNDPROC>(GetPropW(hwnd, kPreviousProc)), hwnd, msg, wp,
                         lp);
}

void ReportFailure(const std::exception& failure) {
  // With an empty caption the dialog service chooses the caption; the Win32 one picks the error
  // kind's standard caption.
  Dialogs().ShowMessage({"", failure.what(), DialogKind::Error, mbOK});
}

// Runs a handler of ours from a window procedure: no exception may unwind through
// Windows; the user sees it as the application's error message instead.
template <class F>
void Guarded(F&& action) {
  try {
    action();
  } catch (const std::exception& failure) {
    ReportFailure(failure);
  }
}

LRESULT CALLBACK ContainerProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

// Callback for RunModal: gathers each visible, enabled top-level window of the thread, and
// returning TRUE moves on to the next one.
BOOL CALLBACK CollectEnabled(HWND hwnd, LPARAM list) {
  if (IsWindowVisible(hwnd) && IsWindowEnabled(hwnd)) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
  }
  return TRUE;
}
LRESULT CALLBACK CheckListProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
LRESULT CALLBACK TransparentLabelProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

class Win32Realisation : public Realisation {
 public:
  // Measures in screen pixels with the cached font and converts back to layout units; for empty
  // text the height comes from the font's metrics instead, so an empty caption still measures one
  // line high.
  TSize MeasureText(const TFont& font, std::string_view text) override {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, FontFor(font));
    const std::wstring wide = Wide(text);
    SIZE size{};
    GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
    if (wide.empty()) {
      TEXTMETRICW metrics{};
      GetTextMetricsW(dc, &metrics);
      size.cy = metrics.tmHeight;
    }
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return {ToLayoutUp(size.cx), ToLayoutUp(size.cy)};
  }

  // The frame is what a zero client area grows to under the form's styles, with no menu counted.
  TSize FrameSize(const TForm& form) override {
    const FormStyle s = StyleOf(form);
    RECT r{0, 0, 0, 0};
    AdjustWindowRectEx(&r, s.style, FALSE, s.ex_style);
    return {ToLayoutUp(r.right - r.left), ToLayoutUp(r.bottom - r.top)};
  }

  TSize ScreenSize() override {
    return {ToLayout(GetSystemMetrics(SM_CXSCREEN)), ToLayout(GetSystemMetrics(SM_CYSCREEN))};
  }

  // Creates the form's window and then, depth first, every child control's; a form that already
  // has a window is left as it is.
  void CreateWindows(TForm& form) override {
    if (form.Handle() != 0) return;
    const FormStyle s = StyleOf(form);
    // The main form belongs to the application window, every other form to the main form.
    TForm* main = Application().MainForm();
    // An unowned form gets no owner; otherwise the main form owns it when that is another form
    // with a window, and if not, the application window does.
    HWND owner = form.Unowned()                                            ? nullptr
                 : main != nullptr && main != &form && main->Handle() != 0 ? HandleOf(*main)
                                                                           : ApplicationWindow();
    HWND hwnd = CreateWindowExW(s.ex_style, kContainerClass, Wide(form.Caption()).c_str(), s.style,
                                ToScreen(form.Left()), ToScreen(form.Top()), ToScreen(form.Width()),
                                ToScreen(form.Height()), owner, nullptr, GetModuleHandleW(nullptr),
                                nullptr);
    // Messages sent while the window was being created found no control yet (ControlOf gave null),
    // which ContainerProc allows for; from here on they reach the form.
    Attach(form, hwnd);
    for (auto& child : form.Controls()) CreateControl(*child, hwnd);
  }

  // Called after a property of a control changes; each aspect touches only its own part of the
  // window.
  void Changed(TControl& c, Aspect aspect) override {
    HWND hwnd = HandleOf(c);
    switch (aspect) {
      case Aspect::Bounds: {
        // A change that Resized itself causes, while copying the window's new bounds into the
        // form, is not sent back: that would move the window again in the middle of its own move.
        if (syncing_ == &c) return;
        const RECT r = ScreenBox(c);
        MoveWindow(hwnd, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
        break;
      }
      case Aspect::Text:
        if (auto* memo = dynamic_cast<TMemo*>(&c)) {
          SetWindowTextW(hwnd, Wide(memo->JoinedText()).c_str());
        } else if (!dynamic_cast<TEdit*>(&c) || Narrow(WindowText(hwnd)) != c.Text()) {
          SetWindowTextW(hwnd, Wide(c.Caption()).c_str());
        }
        if (dynamic_cast<TLabel*>(&c) != nullptr) {
          // Labels may overlap (a shadow, a row of two): the parent repaints the box and
          // every label in it, so that no old text stays behind a transparent one.
          const RECT box = ScreenBox(c);
          InvalidateRect(GetParent(hwnd), &box, TRUE);
        } else {
          InvalidateRect(hwnd, nullptr, TRUE);
        }
        break;
      case Aspect::Visible:
        // A form being shown is brought up with its application window, activated and focused;
        // hiding, and every other control, only toggles visibility and never activates.
        if (auto* form = dynamic_cast<TForm*>(&c); form != nullptr && c.Visible()) {
          ShowForm(*form);
        } else {
          ShowWindow(hwnd, c.Visible() ? SW_SHOWNA : SW_HIDE);
        }
        break;
      case Aspect::Enabled:
        EnableWindow(hwnd, c.Enabled());
        break;
      case Aspect::Font:
        SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(c.Font())), TRUE);
        InvalidateRect(hwnd, nullptr, TRUE);
        break;
      case Aspect::State:
        UpdateState(c);
        break;
      case Aspect::Selection:
        if (auto* list = dynamic_cast<TListControl*>(&c)) SelectItem(*list);
        break;
    }
  }

  // GWLP_USERDATA is cleared first so that messages sent during destruction find no control; the
  // handle is zeroed so that CreateWindows would make a new window.
  void Destroyed(TControl& c) override {
    HWND hwnd = HandleOf(c);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    DestroyWindow(hwnd);
    c.SetHandle(0);
  }

  void Focus(TControl& c) override { SetFocus(HandleOf(c)); }
  void SetTitle(std::string_view title) override { SetApplicationTitle(title); }

  // Runs a modal loop of its own that pumps messages until the form has a modal result, the
  // application terminates or WM_QUIT arrives, and then enables again the same windows it
  // disabled.
  void RunModal(TForm& form) override {
    // Every other window of the program waits while the form is up.
    std::vector<HWND> disabled;
    EnumThreadWindows(GetCurrentThreadId(), CollectEnabled, reinterpret_cast<LPARAM>(&disabled));
    std::erase(disabled, HandleOf(form));
    for (HWND hwnd : disabled) EnableWindow(hwnd, FALSE);
    // Each pump waits for one message, so the conditions are checked again right after the message
    // that changed them.
    while (form.ModalResult() == mrNone && !Application().Terminated() && PumpOne(true)) {
    }
    for (HWND hwnd : disabled) EnableWindow(hwnd, TRUE);
  }

  void RunLoop() override {
    while (!Application().Terminated() && PumpOne(true)) {
    }
  }

  void ProcessMessages() override {
    // Handles every message already queued and returns without waiting.
    while (PumpOne(false)) {
    }
  }

  // A null message to the thread ends a GetMessageW wait, so a loop blocked in PumpOne looks at
  // its exit conditions again.
  void Wake() override { PostThreadMessageW(GetCurrentThreadId(), WM_NULL, 0, 0); }

  // The TTimer's old system timer is killed and forgotten first; an enabled timer then gets a new
  // one with its current interval, which has no window, so PumpOne recognises its WM_TIMER by id.
  void TimerChanged(TTimer& timer) override {
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
      if (it->second == &timer) {
        KillTimer(nullptr, it->first);
        // Erasing invalidates the iterator, hence the break; since every timer is added only here,
        // after any old one is removed, a TTimer has at most one entry.
        timers_.erase(it);
        break;
      }
    }
    if (timer.Enabled()) {
      const UINT_PTR id = SetTimer(nullptr, 0, static_cast<UINT>(timer.Interval()), nullptr);
      timers_[id] = &timer;
    }
  }

  // Told by the window procedure that the user moved or sized a form.
  void Resized(TForm& form, HWND hwnd) {
    // The window rectangle is read in screen pixels and written back to the form in layout units;
    // syncing_ is cleared afterwards so that later bounds changes made by code reach the window
    // again.
    RECT r{};
    GetWindowRect(hwnd, &r);
    syncing_ = &form;
    form.SetBounds(ToLayout(r.left), ToLayout(r.top), ToLayout(r.right - r.left),
                   ToLayout(r.bottom - r.top));
    syncing_ = nullptr;
  }

 private:
  static std::wstring WindowText(HWND hwnd) {
    // Room for the length plus the terminator, then trimmed to the count actually copied.
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(
        static_cast<size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
  }

  // Links the control and the window both ways and gives the window the control's font without
  // redrawing; every window made here goes through this.
  void Attach(TControl& c, HWND hwnd) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&c));
    c.SetHandle(reinterpret_cast<uintptr_t>(hwnd));
    SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(c.Font())), FALSE);
  }

  // The type checks run in order and the first match decides the class and styles; a control of
  // any other type becomes a plain STATIC showing its caption.
  void CreateControl(TControl& c, HWND parent) {
    const wchar_t* cls = L"STATIC";
    DWORD style = WS_CHILD | (c.Visible() ? WS_VISIBLE : 0) | (c.TabStop() ? WS_TABSTOP : 0);
    DWORD ex = 0;
    std::wstring text = Wide(c.Caption());
    if (auto* label = dynamic_cast<TLabel*>(&c)) {
      style |= label->ShowAccelChar() ? 0 : SS_NOPREFIX;
      style |= label->Alignment() == TAlignment::taRightJustify ? SS_RIGHT
               : label->Alignment() == TAlignment::taCenter     ? SS_CENTER
               : label->WordWrap()                              ? SS_LEFT
                                                                : SS_LEFTNOWORDWRAP;
    } else if (auto* bevel = dynamic_cast<TBevel*>(&c)) {
      style |= bevel->Shape() == TBevelShape::bsFrame ? SS_ETCHEDFRAME : SS_ETCHEDHORZ;
    } else if (dynamic_cast<TEdit*>(&c) != nullptr) {
      cls = L"EDIT";
      style |= ES_AUTOHSCROLL;
      ex |= WS_EX_CLIENTEDGE;
    } else if (auto* memo = dynamic_cast<TMemo*>(&c);
               memo != nullptr && memo->ReadOnly() && memo->WordWrap()) {
      cls = kTextViewClass;
      style |= memo->VerticalScrollBar() ? WS_VSCROLL : 0;
      ex |= WS_EX_CLIENTEDGE;
      text = Wide(memo->JoinedText());
    } else if (memo != nullptr) {
      cls = L"EDIT";
      style |= ES_MULTILINE | ES_AUTOVSCROLL | (memo->ReadOnly() ? ES_READONLY : 0) |
               (memo->VerticalScrollBar() ? WS_VSCROLL : 0) |
               (memo->WordWrap() ? 0 : ES_AUTOHSCROLL | WS_HSCROLL) |
               (memo->WantReturns() ? ES_WANTRETURN : 0);
      ex |= WS_EX_CLIENTEDGE;
      text = Wide(memo->JoinedText());
    } else if (auto* button = dynamic_cast<TButton*>(&c)) {
      cls = L"BUTTON";
      style |= button->Default() ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    } else if (dynamic_cast<TRadioButton*>(&c) != nullptr) {
      cls = L"BUTTON";
      style |= BS_RADIOBUTTON | BS_NOTIFY;
    } else if (dynamic_cast<TProgressBar*>(&c) != nullptr) {
      cls = PROGRESS_CLASSW;
    } else if (auto* list = dynamic_cast<TCheckListBox*>(&c)) {
      cls = L"LISTBOX";
      // Owner-drawn with the strings kept, so ContainerProc draws each row with its tick box; rows
      // shrink the box to whole rows only when IntegralHeight asks for it.
      style |= LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY | WS_VSCROLL |
               (list->IntegralHeight() ? 0 : LBS_NOINTEGRALHEIGHT);
      ex |= WS_EX_CLIENTEDGE;
    } else if (dynamic_cast<TListBox*>(&c) != nullptr) {
      cls = L"LISTBOX";
      style |= LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL;
      ex |= WS_EX_CLIENTEDGE;
    } else if (dynamic_cast<TComboBox*>(&c) != nullptr) {
      cls = L"COMBOBOX";
      style |= CBS_DROPDOWNLIST | WS_VSCROLL;
    } else if (dynamic_cast<TPanel*>(&c) != nullptr) {
      cls = kContainerClass;
      style |= WS_CLIPSIBLINGS;
      ex |= WS_EX_CONTROLPARENT;
    }
    // The window is created at the scaled box and attached; after that come the disabling, the
    // hooks of the two subclassed kinds, the state and the children, all of which need the handle.
    const RECT r = ScreenBox(c);
    HWND hwnd =
        CreateWindowExW(ex, cls, text.c_str(), style, r.left, r.top, r.right - r.left,
                        r.bottom - r.top, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    Attach(c, hwnd);
    if (!c.Enabled()) EnableWindow(hwnd, FALSE);
    if (dynamic_cast<TCheckListBox*>(&c) != nullptr) Subclass(hwnd, CheckListProc);
    if (IsTransparentLabel(c)) Subclass(hwnd, TransparentLabelProc);
    UpdateState(c);
    for (auto& child : c.Controls()) CreateControl(*child, hwnd);
  }

  // Copies what the creation call cannot carry: a radio button's check, a bar's range and
  // position, a list's items, and a visible form's minimised or restored state; a memo only has
  // its caret put at the start and scrolled into view.
  void UpdateState(TControl& c) {
    HWND hwnd = HandleOf(c);
    if (auto* radio = dynamic_cast<TRadioButton*>(&c)) {
      SendMessageW(hwnd, BM_SETCHECK, radio->Checked() ? BST_CHECKED : BST_UNCHECKED, 0);
    } else if (auto* bar = dynamic_cast<TProgressBar*>(&c)) {
      // PBM_SETRANGE32 takes the low end in wParam and the high end in lParam.
      SendMessageW(hwnd, PBM_SETRANGE32, static_cast<WPARAM>(bar->Min()), bar->Max());
      SendMessageW(hwnd, PBM_SETPOS, static_cast<WPARAM>(bar->Position()), 0);
    } else if (auto* memo = dynamic_cast<TMemo*>(&c)) {
      SendMessageW(hwnd, EM_SETSEL, 0, 0);
      SendMessageW(hwnd, EM_SCROLLCARET, 0, 0);
      (void)memo;
    } else if (auto* list = dynamic_cast<TCheckListBox*>(&c)) {
      FillCheckList(*list);
    } else if (auto* items = dynamic_cast<TListControl*>(&c)) {
      FillList(*items);
    } else if (auto* form = dynamic_cast<TForm*>(&c)) {
      if (form->Visible()) {
        ShowWindow(hwnd,
                   form->WindowState() == TWindowState::wsMinimized ? SW_MINIMIZE : SW_RESTORE);
      }
    }
  }

  // Each item's data is its tick, for whoever reads the list (a screen reader, a test).
  // A change of ticks alone keeps the items and the one the keyboard is on.
  void FillCheckList(TCheckListBox& list) {
    HWND hwnd = HandleOf(list);
    if (SendMessageW(hwnd, LB_GETCOUNT, 0, 0) != list.Count()) {
      SendMessageW(hwnd, LB_RESETCONTENT, 0, 0);
      // The height is set once for all rows, since the list is owner-drawn with fixed rows, and is
      // given in screen pixels.
      SendMessageW(hwnd, LB_SETITEMHEIGHT, 0, ToScreen(list.ItemHeight()));
      for (int i = 0; i < list.Count(); ++i) {
        SendMessageW(hwnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(list.Item(i)).c_str()));
      }
    }
    for (int i = 0; i < list.Count(); ++i) {
      SendMessageW(hwnd, LB_SETITEMDATA, static_cast<WPARAM>(i), list.Checked(i) ? 1 : 0);
    }
    // No erase, because each row paints its whole rectangle.
    InvalidateRect(hwnd, nullptr, FALSE);
  }

  void FillList(TListControl& list) {
    HWND hwnd = HandleOf(list);
    const bool combo = dynamic_cast<TComboBox*>(&list) != nullptr;
    // Combo and list boxes take different messages for the same steps; both are emptied and
    // refilled from the items.
    SendMessageW(hwnd, combo ? CB_RESETCONTENT : LB_RESETCONTENT, 0, 0);
    if (!combo) {
      // A row is the taller of one text line and a small icon, plus two units: 16-pixel text and
      // 16-pixel icons at 100 % give 18.
      const int text = ToScreen(MeasureText(list.Font(), "Wy").cy);
      SendMessageW(hwnd, LB_SETITEMHEIGHT, 0, std::max(text, SmallIconSize()) + ToScreen(2));
    }
    for (int i = 0; i < list.Count(); ++i) {
      SendMessageW(hwnd, combo ? CB_ADDSTRING : LB_ADDSTRING, 0,
                   reinterpret_cast<LPARAM>(Wide(list.Item(i).caption).c_str()));
    }
    // The reset drops the selection, so it is set again from ItemIndex; -1 selects nothing.
    SelectItem(list);
  }

  static void SelectItem(TListControl& list) {
    const bool combo = dynamic_cast<TComboBox*>(&list) != nullptr;
    SendMessageW(HandleOf(list), combo ? CB_SETCURSEL : LB_SETCURSEL,
                 static_cast<WPARAM>(list.ItemIndex()), 0);
  }

  void ShowForm(TForm& form) {
    // The application window owns the main form, so it is shown first; UpdateWindow then paints
    // the form at once, and focus goes to the active control if that control has a window.
    ShowApplicationWindow();
    HWND hwnd = HandleOf(form);
    ShowWindow(hwnd,
               form.WindowState() == TWindowState::wsMinimized ? SW_SHOWMINIMIZED : SW_SHOWNORMAL);
    SetForegroundWindow(hwnd);
    UpdateWindow(hwnd);
    if (form.ActiveControl() != nullptr && form.ActiveControl()->Handle() != 0) {
      SetFocus(HandleOf(*form.ActiveControl()));
    }
  }

  // Keys go to the form first (preview, default and cancel buttons, Tab between controls).
  static bool RouteKey(MSG& msg) {
    // Only key presses and characters are routed; everything else goes straight on to the window.
    if (msg.message != WM_KEYDOWN && msg.message != WM_CHAR && msg.message != WM_SYSCHAR) {
      return false;
    }
    // Enter and Esc close an open drop-down list, not the form.
    if (msg.message == WM_KEYDOWN && (msg.wParam == VK_RETURN || msg.wParam == VK_ESCAPE) &&
        dynamic_cast<TComboBox*>(ControlOf(msg.hwnd)) != nullptr &&
        SendMessageW(msg.hwnd, CB_GETDROPPEDSTATE, 0, 0) != 0) {
      return false;
    }
    // The form is the top-level window the key was aimed at; keys for windows that are not our
    // forms go on unchanged.
    HWND root = GetAncestor(msg.hwnd, GA_ROOT);
    auto* form = dynamic_cast<TForm*>(ControlOf(root));
    if (form == nullptr) return false;
    TControl* target = ControlOf(msg.hwnd);
    bool consumed = false;
    Guarded([&] {
      if (msg.message == WM_KEYDOWN) {
        const auto key = static_cast<uint16_t>(msg.wParam);
        consumed = form->KeyDown(key, target, GetKeyState(VK_SHIFT) < 0);
      } else if (msg.message == WM_SYSCHAR) {
        // An Alt+letter reaches the form's accelerator handling as one 1251 character.
        consumed = form->DialogChar(Narrow(std::wstring(1, static_cast<wchar_t>(msg.wParam))));
      } else {
        const std::string ch = Narrow(std::wstring(1, static_cast<wchar_t>(msg.wParam)));
        // The key preview sees single-byte characters: the keys it acts on are Esc and Enter.
        consumed = ch.size() == 1 && form->KeyPress(ch[0], target);
        // A button takes no text: a letter there works as with Alt.
        if (!consumed && (dynamic_cast<TButton*>(target) != nullptr ||
                          dynamic_cast<TRadioButton*>(target) != nullptr)) {
          consumed = form->DialogChar(ch);
        }
        // Enter and Esc that reach a one-line box would only beep.
        const auto* memo = dynamic_cast<TMemo*>(target);
        if ((ch[0] == '\r' || ch[0] == 27) && (memo == nullptr || !memo->WantReturns())) {
          consumed = true;
        }
      }
    });
    // A consumed key is neither translated nor dispatched.
    return consumed;
  }

  // Takes one message: waiting blocks in GetMessageW, otherwise PeekMessageW returns at once;
  // WM_QUIT or an error terminates the application and returns false, which ends every loop that
  // calls this.
  bool PumpOne(bool wait) {
    MSG msg;
    if (wait) {
      if (GetMessageW(&msg, nullptr, 0, 0) <= 0) {
        Application().Terminate();
        return false;
      }
    } else if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      return false;
    }
    // Windowless WM_TIMER messages belong to our TTimers and are fired here; one whose id is no
    // longer in the map is dropped.
    if (msg.message == WM_TIMER && msg.hwnd == nullptr) {
      if (auto it = timers_.find(msg.wParam); it != timers_.end()) {
        Guarded([&] { it->second->Fire(); });
      }
      return true;
    }
    // Routing happens before TranslateMessage, so a consumed WM_KEYDOWN produces no WM_CHAR.
    if (RouteKey(msg)) return true;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
    return true;
  }

  // Maps each system timer id to its TTimer; kept up to date by TimerChanged.
  std::map<UINT_PTR, TTimer*> timers_;
  // The form whose bounds Resized is copying from its window, otherwise null.
  TControl* syncing_ = nullptr;
};

// The single realisation, handed out by Win32Forms and reached by ContainerProc for Resized.
Win32Realisation realisation;

// Turns a child window's notification into the matching event on its TControl; windows without a
// control are ignored.
void OnCommand(HWND child, WORD code) {
  TControl* c = ControlOf(child);
  if (c == nullptr) return;
  Guarded([&] {
    if (auto* button = dynamic_cast<TButton*>(c); button != nullptr && code == BN_CLICKED) {
      button->Click();
    } else if (auto* radio = dynamic_cast<TRadioButton*>(c)) {
      if (code == BN_CLICKED) radio->SetChecked(true);
      if (code == BN_DOUBLECLICKED) radio->DoubleClick();
    } else if (auto* list = dynamic_cast<TListBox*>(c)) {
      // LB_GETCURSEL gives -1 when nothing is selected; a selection change passes that on as it
      // is, while a double click needs a real item.
      const auto index = static_cast<int>(SendMessageW(child, LB_GETCURSEL, 0, 0));
      if (code == LBN_SELCHANGE) list->ClickItem(index);
      if (code == LBN_DBLCLK && index >= 0) list->DoubleClickItem(index);
    } else if (auto* combo = dynamic_cast<TComboBox*>(c);
               combo != nullptr && code == CBN_SELCHANGE) {
      combo->PickItem(static_cast<int>(SendMessageW(child, CB_GETCURSEL, 0, 0)));
    } else if (dynamic_cast<TEdit*>(c) != nullptr && code == EN_CHANGE) {
      std::wstring text(static_cast<size_t>(GetWindowTextLengthW(child)) + 1, L'\0');
      text.resize(
          static_cast<size_t>(GetWindowTextW(child, text.data(), static_cast<int>(text.size()))));
      c->TextEdited(Narrow(text));
    }
  });
}

// Paints one check-list row: the background by selection, a flat tick box of kCheckBoxSize at the
// left, the caption 4 units after it, then the focus rectangle; an empty list sends item -1, which
// paints nothing.
void DrawCheckItem(const DRAWITEMSTRUCT& item) {
  auto* list = dynamic_cast<TCheckListBox*>(ControlOf(item.hwndItem));
  if (list == nullptr || item.itemID == static_cast<UINT>(-1)) return;
  const int index = static_cast<int>(item.itemID);
  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  FillRect(item.hDC, &item.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  const int size = ToScreen(kCheckBoxSize);
  RECT box{item.rcItem.left + 1, item.rcItem.top, item.rcItem.left + 1 + size,
           item.rcItem.top + size};
  DrawFrameControl(item.hDC, &box, DFC_BUTTON,
                   DFCS_BUTTONCHECK | DFCS_FLAT | (list->Checked(index) ? DFCS_CHECKED : 0));
  RECT text = item.rcItem;
  text.left = box.right + ToScreen(4);
  SetBkMode(item.hDC, TRANSPARENT);
  SetTextColor(item.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  const std::wstring caption = Wide(list->Item(index));
  DrawTextW(item.hDC, caption.c_str(), static_cast<int>(caption.size()), &text,
            DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  if (item.itemState & ODS_FOCUS) DrawFocusRect(item.hDC, &item.rcItem);
}

// The shell's small folder icons, looked up by attributes only so that no real path is needed, and
// loaded once into statics for the program's life.
HICON FolderIcon(bool open) {
  const auto load = [](UINT flags) {
    SHFILEINFOW info{};
    SHGetFileInfoW(L"folder", FILE_ATTRIBUTE_DIRECTORY, &info, sizeof info,
                   SHGFI_ICON | SHGFI_SMALLICON | SHGFI_USEFILEATTRIBUTES | flags);
    return info.hIcon;
  };
  static HICON closed = load(0);
  static HICON opened = load(SHGFI_OPENICON);
  return open ? opened : closed;
}

// An item of a list box: indented by its level, after its glyph.
void DrawListItem(const DRAWITEMSTRUCT& item) {
  auto* list = dynamic_cast<TListBox*>(ControlOf(item.hwndItem));
  if (list == nullptr || item.itemID >= static_cast<UINT>(list->Count())) return;
  const TListItem& entry = list->Item(static_cast<int>(item.itemID));
  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  FillRect(item.hDC, &item.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  RECT text = item.rcItem;
  // The text starts further in with each level: level 2 starts it 2 + 2 × 10 = 22 units in.
  text.left += ToScreen(2 + entry.indent * kIndentStep);
  if (entry.glyph != TListGlyph::lgNone) {
    const int glyph = SmallIconSize();
    // The icon is centred vertically in the row.
    const int top = item.rcItem.top + (item.rcItem.bottom - item.rcItem.top - glyph) / 2;
    DrawIconEx(item.hDC, text.left, top, FolderIcon(entry.glyph == TListGlyph::lgOpenFolder), glyph,
               glyph, 0, nullptr, DI_NORMAL);
    text.left += glyph + ToScreen(4);
  }
  SetBkMode(item.hDC, TRANSPARENT);
  SetTextColor(item.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  const std::wstring caption = Wide(entry.caption);
  DrawTextW(item.hDC, caption.c_str(), static_cast<int>(caption.size()), &text,
            DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  if (item.itemState & ODS_FOCUS) DrawFocusRect(item.hDC, &item.rcItem);
}

// A transparent label is drawn over the controls made before it that it overlaps (a
// title over its shadow), whatever order the system paints sibling windows in.
LRESULT CALLBACK TransparentLabelProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  TControl* self = ControlOf(hwnd);
  if (msg == WM_PAINT && self != nullptr && self->Parent() != nullptr) {
    RECT mine{};
    GetWindowRect(hwnd, &mine);
    // The parent's list is in creation order; each earlier sibling that overlaps this label has
    // its pending paint done first, so the label is drawn last, over them.
    for (const auto& sibling : self->Parent()->Controls()) {
      if (sibling.get() == self) break;
      if (sibling->Handle() == 0) continue;
      RECT theirs{}, common{};
      GetWindowRect(HandleOf(*sibling), &theirs);
      if (IntersectRect(&common, &mine, &theirs)) UpdateWindow(HandleOf(*sibling));
    }
  }
  return CallPrevious(hwnd, msg, wp, lp);
}

LRESULT CALLBACK CheckListProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto* list = dynamic_cast<TCheckListBox*>(ControlOf(hwnd));
  int toggle = -1;
  // A click in the tick-box strip (the box plus two units) toggles the item under it, since HIWORD
  // of LB_ITEMFROMPOINT is nonzero only when the point lies outside every item; Space toggles the
  // current item.
  if (list != nullptr && msg == WM_LBUTTONDOWN &&
      static_cast<short>(LOWORD(lp)) < ToScreen(kCheckBoxSize + 2)) {
    const LRESULT hit = SendMessageW(hwnd, LB_ITEMFROMPOINT, 0, lp);
    if (HIWORD(hit) == 0) toggle = LOWORD(hit);
  } else if (list != nullptr && msg == WM_CHAR && wp == L' ') {
    toggle = static_cast<int>(SendMessageW(hwnd, LB_GETCURSEL, 0, 0));
  }
  // The list's own handling runs first, so a click has already moved the selection before the tick
  // changes.
  const LRESULT result = CallPrevious(hwnd, msg, wp, lp);
  // toggle leaves -1 only when list was found, so list is never null here.
  if (toggle >= 0 && toggle < list->Count()) {
    Guarded([&] { list->ToggleByUser(toggle); });
    InvalidateRect(hwnd, nullptr, FALSE);
  }
  return result;
}

LRESULT CALLBACK ContainerProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  TControl* self = ControlOf(hwnd);
  auto* form = dynamic_cast<TForm*>(self);
  switch (msg) {
    case WM_COMMAND:
      // For control notifications lp is the child's window; commands with lp zero are ignored.
      if (lp != 0) OnCommand(reinterpret_cast<HWND>(lp), HIWORD(wp));
      return 0;
    case WM_DRAWITEM: {
      const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
      // Every other owner-drawn list goes to DrawListItem, which ignores any window that is not a
      // TListBox.
      if (dynamic_cast<TCheckListBox*>(ControlOf(item.hwndItem)) != nullptr) {
        DrawCheckItem(item);
      } else {
        DrawListItem(item);
      }
      return TRUE;
    }
    case WM_CTLCOLORSTATIC: {
      auto* label = dynamic_cast<TLabel*>(ControlOf(reinterpret_cast<HWND>(lp)));
      // Only labels are coloured here; any other STATIC (bevels, icons) gets the default handling.
      if (label == nullptr) break;
      HDC dc = reinterpret_cast<HDC>(wp);
      SetTextColor(dc, TextColour(label->Font()));
      if (label->Transparent()) {
        SetBkMode(dc, TRANSPARENT);
        // A null brush leaves whatever the parent painted behind the text.
        return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
      }
      SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_PAINT: {
      auto* panel = dynamic_cast<TPanel*>(self);
      // Only beveled panels are painted here; everything else keeps the class's button-face
      // background.
      if (panel == nullptr || !panel->Beveled()) break;
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      RECT r;
      GetClientRect(hwnd, &r);
      // Each pass draws one raised edge and moves in by one screen pixel, so a BevelWidth of 2
      // gives two nested edges.
      for (int i = 0; i < panel->BevelWidth(); ++i) {
        DrawEdge(dc, &r, BDR_RAISEDINNER, BF_RECT);
        InflateRect(&r, -1, -1);
      }
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ACTIVATE:
      // Returning from a window this form owns (its message boxes) is no new activation.
      if (form != nullptr && LOWORD(wp) != WA_INACTIVE &&
          (lp == 0 || GetWindow(reinterpret_cast<HWND>(lp), GW_OWNER) != hwnd)) {
        Guarded([&] { form->Activated(); });
      }
      break;
    case WM_CLOSE:
      // The close box only asks the form, which decides; returning 0 keeps DefWindowProcW from
      // destroying the window.
      if (form != nullptr) Guarded([&] { form->Close(); });
      return 0;
    case WM_SYSCOMMAND:
      // The mask is there because the system uses the low four bits of wParam; minimising the main
      // form minimises the whole application instead.
      if (form != nullptr && form == Application().MainForm() && (wp & 0xFFF0) == SC_MINIMIZE) {
        MinimizeApplication();
        return 0;
      }
      break;
    case WM_WINDOWPOSCHANGED:
      // Moves made while minimised are not copied, so the form keeps its restored bounds.
      if (form != nullptr && !IsIconic(hwnd)) realisation.Resized(*form, hwnd);
      break;
    case WM_GETMINMAXINFO:
      // A zero minimum width means that no limit is set.
      if (form != nullptr && form->MinSize().cx > 0) {
        auto* info = reinterpret_cast<MINMAXINFO*>(lp);
        info->ptMinTrackSize = {ToScreen(form->MinSize().cx), ToScreen(form->MinSize().cy)};
      }
      break;
    default:
      break;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace

Realisation& Win32Forms() {
  // The static's initialiser runs on the first call only, registering the container class and, in
  // the same step, the text view, so any memo created later finds its class.
  static bool registered = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = ContainerProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    wc.hIcon = ProgramIcon(SM_CXICON);
    wc.hIconSm = ProgramIcon(SM_CXSMICON);
    wc.lpszClassName = kContainerClass;
    RegisterTextView();
    return RegisterClassExW(&wc) != 0;
  }();
  (void)registered;
  return realisation;
}

}  // namespace ui::win32
