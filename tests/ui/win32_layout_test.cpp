// The windows laid out by the Win32 realisation at 96, 120, 144 and 192 DPI, in both
// languages, with the fonts the system really makes: every control inside its window, every
// text whole inside its control, no text over another or over a message's icon. The
// windows are real but not shown; a modal one is looked at by a timer and then closed.
#include <windows.h>
// windows.h first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "language/language_window.h"
#include "platform/win32/wide.h"
#include "shell/install_window.h"
#include "tests/shell/shell_fixture.h"
#include "ui/dialogs.h"
#include "ui/win32/screen_scale.h"
#include "ui/win32/win32_realisation.h"
#include "ui/win32/win32_ui.h"

namespace {

using platform::win32::Narrow;

std::wstring ClassOf(HWND hwnd) {
  wchar_t name[64] = {};
  GetClassNameW(hwnd, name, 64);
  return name;
}

std::wstring TextOf(HWND hwnd) {
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
  text.resize(
      static_cast<size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
  return text;
}

std::string Describe(HWND hwnd) {
  return Narrow(ClassOf(hwnd)) + " \"" + Narrow(TextOf(hwnd)) + "\"";
}

bool Is(HWND hwnd, const wchar_t* cls) {
  return lstrcmpiW(ClassOf(hwnd).c_str(), cls) == 0;
}

bool Shown(HWND hwnd) {
  return (GetWindowLongW(hwnd, GWL_STYLE) & WS_VISIBLE) != 0;
}

// `hwnd`'s box in its parent's client coordinates.
RECT BoxInParent(HWND hwnd) {
  RECT box{};
  GetWindowRect(hwnd, &box);
  MapWindowPoints(nullptr, GetParent(hwnd), reinterpret_cast<POINT*>(&box), 2);
  return box;
}

// Where the control draws its text, in its parent's client coordinates, measured in the
// control's own font; false for a control that draws no text of its own.
bool TextBox(HWND control, RECT& box) {
  const std::wstring text = TextOf(control);
  const auto style = static_cast<DWORD>(GetWindowLongW(control, GWL_STYLE));
  const bool label = Is(control, L"Static");
  if (text.empty() || (!label && !Is(control, L"Button"))) return false;
  const DWORD kind = style & (label ? SS_TYPEMASK : BS_TYPEMASK);
  const bool wraps = label && (kind == SS_LEFT || kind == SS_CENTER || kind == SS_RIGHT);
  if (label && !wraps && kind != SS_LEFTNOWORDWRAP) return false;
  const bool radio = !label && (kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON);
  RECT client{};
  GetClientRect(control, &client);
  // A radio button's circle and the gap after it; a push button's edges.
  const int lead = radio ? GetSystemMetrics(SM_CXMENUCHECK) + 2 * GetSystemMetrics(SM_CXEDGE) : 0;
  const int edge = !label && !radio ? 2 * GetSystemMetrics(SM_CXEDGE) : 0;
  HDC dc = GetDC(control);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
  RECT r{0, 0, client.right - lead - 2 * edge, 0};
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r,
            DT_CALCRECT | (wraps ? DT_WORDBREAK : DT_SINGLELINE) |
                (label && (style & SS_NOPREFIX) ? DT_NOPREFIX : 0));
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  const int width = r.right - r.left;
  const int height = r.bottom - r.top;
  int left = lead + edge;
  if (label && kind == SS_RIGHT) left = client.right - width;
  if ((label && kind == SS_CENTER) || (!label && !radio)) left = (client.right - width) / 2;
  const int top = label ? 0 : (client.bottom - height) / 2;
  box = {left, top, left + width, top + height};
  MapWindowPoints(control, GetParent(control), reinterpret_cast<POINT*>(&box), 2);
  return true;
}

BOOL CALLBACK Collect(HWND hwnd, LPARAM list) {
  reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
  return TRUE;
}

bool Inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

// What is wrong with the layout of the window `form`, one line per fault.
std::vector<std::string> LayoutFaults(HWND form) {
  std::vector<std::string> faults;
  std::vector<HWND> controls;
  EnumChildWindows(form, Collect, reinterpret_cast<LPARAM>(&controls));
  struct Placed {
    HWND control;
    RECT text;
  };
  std::vector<Placed> texts;
  std::vector<RECT> icons;
  for (HWND control : controls) {
    if (!Shown(control)) continue;
    RECT parent{}, box = BoxInParent(control), text{};
    GetClientRect(GetParent(control), &parent);
    if (!Is(control, L"ComboBox") && !Inside(box, parent)) {
      faults.push_back(Describe(control) + " runs past its window");
    }
    if (Is(control, L"Static") && (GetWindowLongW(control, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
      icons.push_back(box);
    } else if (TextBox(control, text)) {
      if (!Inside(text, box)) faults.push_back(Describe(control) + " has its text cut off");
      texts.push_back({control, text});
    }
  }
  RECT common{};
  for (size_t i = 0; i < texts.size(); ++i) {
    for (const RECT& icon : icons) {
      if (IntersectRect(&common, &texts[i].text, &icon)) {
        faults.push_back(Describe(texts[i].control) + " lies over the icon");
      }
    }
    for (size_t j = i + 1; j < texts.size(); ++j) {
      // A title's shadow repeats its text on purpose.
      if (GetParent(texts[i].control) == GetParent(texts[j].control) &&
          TextOf(texts[i].control) != TextOf(texts[j].control) &&
          IntersectRect(&common, &texts[i].text, &texts[j].text)) {
        faults.push_back(Describe(texts[i].control) + " overlaps " + Describe(texts[j].control));
      }
    }
  }
  return faults;
}

HWND WindowOf(ui::TForm& form) {
  return reinterpret_cast<HWND>(form.HandleNeeded());
}

BOOL CALLBACK FindModal(HWND hwnd, LPARAM found) {
  if (IsWindowVisible(hwnd) && IsWindowEnabled(hwnd) &&
      (GetWindowLongW(hwnd, GWL_STYLE) & WS_CAPTION) == WS_CAPTION) {
    *reinterpret_cast<HWND*>(found) = hwnd;
    return FALSE;
  }
  return TRUE;
}

// Looks at every modal window the program opens while it lives, then closes it.
class ModalLayouts : public ui::TObject {
 public:
  ModalLayouts() {
    timer_.SetInterval(20);
    timer_.OnTimer.Bind(this, &ModalLayouts::LookAtModal);
    timer_.SetEnabled(true);
  }

  std::vector<std::string> faults;
  int seen = 0;

 private:
  void LookAtModal(ui::TObject* /*timer*/) {
    HWND modal = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindModal, reinterpret_cast<LPARAM>(&modal));
    if (modal == nullptr) return;
    ++seen;
    for (const std::string& fault : LayoutFaults(modal)) {
      faults.push_back(Narrow(TextOf(modal)) + ": " + fault);
    }
    PostMessageW(modal, WM_CLOSE, 0, 0);
  }

  ui::TTimer timer_;
};

class Win32LayoutTest : public ShellTest, public ::testing::WithParamInterface<int> {
 protected:
  Win32LayoutTest() {
    ui::win32::SetScreenDpiForTests(GetParam());
    ui::SetRealisation(&ui::win32::Win32Forms());
  }
  ~Win32LayoutTest() override {
    ui::Application().Reset();
    ui::SetRealisation(nullptr);
    ui::win32::SetScreenDpiForTests(0);
  }

  static void ExpectSound(const std::vector<std::string>& faults) {
    for (const std::string& fault : faults) ADD_FAILURE() << fault;
  }
};

TEST_P(Win32LayoutTest, MainWindowInEnglish) {
  ExpectSound(LayoutFaults(WindowOf(*Start())));
}

// The language window opens before the main window, Russian chosen.
TEST_P(Win32LayoutTest, LanguageAndMainWindowInRussian) {
  win.locale.SetRussianSystem(true, true);
  ModalLayouts modal;
  MainWindow* main = Start();
  EXPECT_EQ(modal.seen, 1);
  ExpectSound(modal.faults);
  EXPECT_EQ(Language(), "ru");
  ExpectSound(LayoutFaults(WindowOf(*main)));
}

TEST_P(Win32LayoutTest, InstallWindowWithItsLongestStatus) {
  Start();
  auto* install = ui::Application().CreateForm<InstallWindow>();
  install->status_label_->SetCaption("Установка RI rov ERO: копирование файлов...");
  ExpectSound(LayoutFaults(WindowOf(*install)));
}

// The report: two lines beside the message's icon, as the system sizes it; and a question.
TEST_P(Win32LayoutTest, MessagesBesideTheirIcon) {
  ui::DialogService& fake = ui::Dialogs();
  ui::win32::InstallWin32Ui();
  {
    ModalLayouts modal;
    ui::Dialogs().ShowMessage(
        {"Информация",
         "Установка задачника RI rov ERO успешно завершена.\r\nЯрлыки задачника RI rov ERO "
         "помещены в группу \"RI rov ERO\" раздела \"Программы\" меню \"Пуск\".",
         ui::DialogKind::Information, ui::mbOK});
    ui::Dialogs().ShowMessage({"",
                               "If you exit now, RI rov ERO will not be installed. Are you "
                               "sure you want to exit and cancel installation?",
                               ui::DialogKind::Confirmation, ui::mbYes | ui::mbNo});
    EXPECT_EQ(modal.seen, 2);
    ExpectSound(modal.faults);
  }
  ui::SetDialogs(&fake);
}

INSTANTIATE_TEST_SUITE_P(Dpi, Win32LayoutTest, ::testing::Values(96, 120, 144, 192));

}  // namespace
