// The dialog service on Win32: our own message dialog and directory dialog (so that their
// captions and buttons follow the table of standard texts), the system's open-file and
// network-drive dialogs, pumping.
#include <windows.h>
// windows.h first.
#include <commdlg.h>
#include <winnetwk.h>

#include <algorithm>
#include <vector>

#include "platform/win32/wide.h"
#include "ui/dialog_texts.h"
#include "ui/dialogs.h"
#include "ui/forms.h"
#include "ui/select_dir_dialog.h"
#include "ui/win32/screen_scale.h"
#include "ui/win32/win32_realisation.h"
#include "ui/win32/win32_ui.h"

namespace ui::win32 {

using platform::win32::Narrow;
using platform::win32::Wide;

namespace {

// Layout units, as converted by ToScreen and ToLayoutUp; kTextWidth is the width at which the
// message text wraps.
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kGap = 8;
constexpr int kMargin = 16;
constexpr int kTextWidth = 420;

// The system's icon of a message: its size is the system's (64 pixels at 200 %).
int IconSize() {
  return GetSystemMetrics(SM_CXICON);
}

// One possible button: the bit of the request's button set that asks for it, the modal result it
// gives and its caption.
struct ButtonSpec {
  unsigned flag;
  int result;
  std::string caption;
};

// The table's fixed order decides the order of the chosen buttons, whatever order the bits come
// in, and ShowMessage makes the first one the default; e.g. a set with the bits of Cancel and OK
// gives OK, then Cancel.
std::vector<ButtonSpec> ButtonsOf(unsigned set) {
  const std::vector<ButtonSpec> all = {
      {mbYes, mrYes, GetStdText(StdText::ButtonYes)},
      {mbNo, mrNo, GetStdText(StdText::ButtonNo)},
      {mbOK, mrOk, "OK"},
      {mbCancel, mrCancel, GetStdText(StdText::ButtonCancel)},
      {mbAbort, mrAbort, "&Abort"},
      {mbRetry, mrRetry, GetStdText(StdText::ButtonRetry)},
      {mbIgnore, mrIgnore, GetStdText(StdText::ButtonIgnore)},
  };
  std::vector<ButtonSpec> chosen;
  std::copy_if(all.begin(), all.end(), std::back_inserter(chosen),
               [set](const ButtonSpec& b) { return (set & b.flag) != 0; });
  return chosen;
}

// An explicit caption wins; otherwise the kind's standard caption, and for Custom the
// application's title.
std::string CaptionOf(const MessageRequest& r) {
  if (!r.caption.empty()) return r.caption;
  switch (r.kind) {
    case DialogKind::Warning:
      return GetStdText(StdText::CaptionWarning);
    case DialogKind::Error:
      return GetStdText(StdText::CaptionError);
    case DialogKind::Information:
      return GetStdText(StdText::CaptionInformation);
    case DialogKind::Confirmation:
      return GetStdText(StdText::CaptionConfirm);
    case DialogKind::Custom:
      break;
  }
  return Application().Title();
}

// Custom gets no icon, and ShowMessage then drops the icon column from the layout.
LPCWSTR IconOf(DialogKind kind) {
  switch (kind) {
    case DialogKind::Warning:
      return MAKEINTRESOURCEW(32515);
    case DialogKind::Error:
      return MAKEINTRESOURCEW(32513);
    case DialogKind::Information:
      return MAKEINTRESOURCEW(32516);
    case DialogKind::Confirmation:
      return MAKEINTRESOURCEW(32514);
    case DialogKind::Custom:
      break;
  }
  return nullptr;
}

// The text's extent wrapped at kTextWidth, in the layout's units.
SIZE MeasureWrapped(const TFont& font, const std::string& text) {
  // The font is made like the form's and measured on the screen's device context, so the label's
  // box fits what it will draw; the font and the DC are released before returning.
  HDC dc = GetDC(nullptr);
  HFONT hfont = CreateFontW(-ToScreen(font.height), 0, 0, 0, FW_NORMAL, 0, 0, 0,
                            static_cast<DWORD>(font.charset), 0, 0, 0, 0, Wide(font.name).c_str());
  HGDIOBJ old = SelectObject(dc, hfont);
  const std::wstring wide = Wide(text);
  // The wrapping width goes in as screen pixels, DT_CALCRECT fills in the height, and both extents
  // come back through ToLayoutUp.
  RECT r{0, 0, ToScreen(kTextWidth), 0};
  DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &r,
            DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  SelectObject(dc, old);
  DeleteObject(hfont);
  ReleaseDC(nullptr, dc);
  return {ToLayoutUp(r.right - r.left), ToLayoutUp(r.bottom - r.top)};
}

class Win32Dialogs : public DialogService {
 public:
  int ShowMessage(const MessageRequest& r) override {
    // The dialog is an ordinary TForm: a wrapped label, an optional system icon and one row of
    // buttons, each button ending the modal loop with its own result.
    TForm form;
    form.SetBorderStyle(TBorderStyle::bsDialog);
    form.SetBorderIcons(biSystemMenu);
    form.SetPosition(TPosition::poScreenCenter);
    form.Font() = DialogFont();
    form.SetCaption(CaptionOf(r));

    const SIZE text = MeasureWrapped(form.Font(), r.text);
    const LPCWSTR icon = IconOf(r.kind);
    // With an icon the text moves right by the icon and one more margin: an icon of 32 units puts
    // it at 16 + 32 + 16 = 64.
    const int icon_size = icon != nullptr ? ToLayoutUp(IconSize()) : 0;
    const int text_left = kMargin + (icon != nullptr ? icon_size + kMargin : 0);
    auto* label = new TLabel(&form);
    label->SetWordWrap(true);
    label->SetBounds(text_left, kMargin, text.cx + 2, text.cy);
    label->SetCaption(r.text);

    // An empty button set falls back to a single OK.
    const auto specs = ButtonsOf(r.buttons == 0 ? mbOK : r.buttons);
    // The buttons form one row with kGap between them: three buttons take 3 × 83 − 8 = 241 units.
    const int buttons_width = static_cast<int>(specs.size()) * (kButtonWidth + kGap) - kGap;
    // The dialog is as wide as the text column or the margined button row, whichever is wider, and
    // the row is then centred in it.
    const int width =
        std::max(text_left + static_cast<int>(text.cx) + kMargin, buttons_width + 2 * kMargin);
    const int body = std::max(static_cast<int>(text.cy), icon_size);
    const int top = kMargin + body + kMargin;
    form.SetClientSize(width, top + kButtonHeight + kMargin);

    int left = (width - buttons_width) / 2;
    TButton* escape = nullptr;
    for (size_t i = 0; i < specs.size(); ++i) {
      auto* button = new TButton(&form);
      button->SetBounds(left, top, kButtonWidth, kButtonHeight);
      button->SetCaption(specs[i].caption);
      button->SetModalResult(specs[i].result);
      if (i == 0) {
        button->SetDefault(true);
        form.SetActiveControl(button);
      }
      // Esc goes to Cancel when there is one, otherwise to the first No, or to the only button; a
      // later match overrides an earlier one, so Yes, No, Cancel ends on Cancel.
      if (specs[i].result == mrCancel || (specs[i].result == mrNo && escape == nullptr) ||
          specs.size() == 1) {
        escape = button;
      }
      left += kButtonWidth + kGap;
    }
    if (escape != nullptr) escape->SetCancel(true);

    // The icon is a system STATIC window added straight to the form's window, so that window has
    // to exist first; its position and size are in screen pixels.
    HWND owner = reinterpret_cast<HWND>(form.HandleNeeded());
    if (icon != nullptr) {
      const int at = ToScreen(kMargin);
      HWND picture = CreateWindowExW(0, L"STATIC", nullptr, WS_CHILD | WS_VISIBLE | SS_ICON, at, at,
                                     IconSize(), IconSize(), owner, nullptr,
                                     GetModuleHandleW(nullptr), nullptr);
      SendMessageW(picture, STM_SETICON, reinterpret_cast<WPARAM>(LoadIconW(nullptr, icon)), 0);
    }
    // Errors beep with the hand sound, everything else with the default one; ShowModal then blocks
    // until a button or the close box sets a result.
    MessageBeep(r.kind == DialogKind::Error ? MB_ICONHAND : MB_OK);
    return form.ShowModal();
  }

  std::optional<std::string> OpenFile(const OpenFileRequest& r) override {
    std::wstring filter = Wide(r.filter);
    // The request separates fields with '|', but the system wants NUL-separated pairs ending in a
    // double NUL: the appended character supplies one, the string's own terminator the other.
    std::replace(filter.begin(), filter.end(), L'|', L'\0');
    filter += L'\0';
    // The path is limited to MAX_PATH characters, terminator included; the buffer starts empty, so
    // the dialog proposes no file name.
    wchar_t file[MAX_PATH] = {};
    const std::wstring title = Wide(r.title);
    const std::wstring dir = Wide(r.initial_dir);
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = ActiveOwner();
    ofn.lpstrFilter = filter.c_str();
    ofn.lpstrFile = file;
    ofn.nMaxFile = MAX_PATH;
    ofn.lpstrTitle = title.empty() ? nullptr : title.c_str();
    ofn.lpstrInitialDir = dir.empty() ? nullptr : dir.c_str();
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    // Cancel or failure gives no value.
    if (!GetOpenFileNameW(&ofn)) return std::nullopt;
    return Narrow(file);
  }

  std::optional<std::string> SelectDirectory(const std::string& start) override {
    return SelectDirectoryDialog(start);
  }

  // Without a network the system says so itself, or nothing.
  void ConnectNetworkDrive() override {
    // The active window owns the dialog; with none, the main form does, and with no main form the
    // dialog has no owner.
    HWND owner = GetActiveWindow();
    WNetConnectionDialog(owner != nullptr ? owner : ActiveOwner(), RESOURCETYPE_DISK);
  }

  void ProcessMessages() override { Win32Forms().ProcessMessages(); }

  void SetBusyCursor(bool busy) override {
    SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(busy ? 32514 : 32512)));
  }

 private:
  // The main form's window, or null when there is no main form.
  static HWND ActiveOwner() {
    TForm* main = Application().MainForm();
    return main != nullptr ? reinterpret_cast<HWND>(main->Handle()) : nullptr;
  }
};

}  // namespace

// Connects the form layer to the Win32 realisation, whose first call registers the window classes,
// and the dialog service to one static Win32Dialogs that lives for the whole program.
void InstallWin32Ui() {
  static Win32Dialogs dialogs;
  SetRealisation(&Win32Forms());
  SetDialogs(&dialogs);
}

}  // namespace ui::win32
