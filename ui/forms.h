// Forms and the application object.
//
//   class TMyForm : public ui::TForm {
//    public:
//     TMyForm() { OnShow.Bind(this, &TMyForm::FormShow); }
//     void FormShow(ui::TObject*);
//   };
//   auto* form = ui::Application().CreateForm<TMyForm>();  // runs OnCreate
//   if (form->ShowModal() == ui::mrOk) ...
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/controls.h"
#include "ui/dialogs.h"

namespace ui {

enum class TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog };
enum class TPosition { poDesigned, poScreenCenter, poDesktopCenter };
enum class TWindowState { wsNormal, wsMinimized };
enum class TCloseAction { caNone, caHide, caFree, caMinimize };
enum BorderIcon : unsigned { biSystemMenu = 1, biMinimize = 2, biMaximize = 4 };

constexpr uint16_t kVkTab = 0x09;
constexpr uint16_t kVkReturn = 0x0D;
constexpr uint16_t kVkEscape = 0x1B;
constexpr uint16_t kVkLeft = 0x25;
constexpr uint16_t kVkUp = 0x26;
constexpr uint16_t kVkRight = 0x27;
constexpr uint16_t kVkDown = 0x28;
constexpr uint16_t kVkF1 = 0x70;
// The character an OnKeyPress handler gets for the Esc key.
constexpr char kCharEscape = 0x1B;

class TForm : public TControl {
 public:
  TForm();
  ~TForm() override;

  TBorderStyle BorderStyle() const { return border_style_; }
  void SetBorderStyle(TBorderStyle style) { border_style_ = style; }
  unsigned BorderIcons() const { return border_icons_; }
  void SetBorderIcons(unsigned icons) { border_icons_ = icons; }
  TPosition Position() const { return position_; }
  void SetPosition(TPosition position) { position_ = position; }
  bool KeyPreview() const { return key_preview_; }
  void SetKeyPreview(bool on) { key_preview_ = on; }
  TWindowState WindowState() const { return window_state_; }
  void SetWindowState(TWindowState state);
  // An unowned form's window has no owner window (the program's first question, asked
  // before any other window is shown); every other form's window belongs to the program's.
  bool Unowned() const { return unowned_; }
  void SetUnowned(bool on) { unowned_ = on; }
  TSize MinSize() const { return min_size_; }
  void SetMinSize(int width, int height) { min_size_ = {width, height}; }

  // The inner area; the outer size follows from the border.
  TSize ClientSize() const override;
  int ClientWidth() const { return ClientSize().cx; }
  int ClientHeight() const { return ClientSize().cy; }
  void SetClientSize(int width, int height);
  void SetClientWidth(int width) { SetClientSize(width, ClientHeight()); }
  void SetClientHeight(int height) { SetClientSize(ClientWidth(), height); }
  void SetBounds(int left, int top, int width, int height) override;

  int ModalResult() const { return modal_result_; }
  void SetModalResult(int result) { modal_result_ = result; }
  bool Modal() const { return modal_; }
  TControl* ActiveControl() const { return active_control_; }
  void SetActiveControl(TControl* control);

  // Creates the real window now (hidden) where there is one.
  uintptr_t HandleNeeded();
  void Show();
  void Hide();
  // Shows the form, runs until its ModalResult is set (or the application terminates),
  // hides it and returns the result.
  int ShowModal();
  // Asks OnCloseQuery; when allowed, runs OnClose and closes: a modal form ends with
  // mrCancel, the main form ends the application, another form is hidden.
  void Close();

  // Keys as they arrive, with the control that has the focus (nullptr: the form itself)
  // and whether Shift is held; true when the form consumed the key: the preview handler,
  // the default or cancel button, Tab and Shift+Tab between controls, arrow keys within a
  // group of radio buttons.
  bool KeyDown(uint16_t key, TControl* target = nullptr, bool shift = false);
  bool KeyPress(char key, TControl* target = nullptr);
  // A character typed with Alt, or at a button: the control whose caption underlines it
  // acts (a button is pressed, a radio button checked, a label focuses its FocusControl).
  // `key` is one character in UTF-8.
  bool DialogChar(std::string_view key);
  // The realisation reports that the form became the active window.
  void Activated() { OnActivate(this); }
  // Called once by the application after construction.
  void DoCreate() { OnCreate(this); }

  TNotifyEvent OnCreate, OnShow, OnActivate;
  Event<TObject*, bool&> OnCloseQuery;
  Event<TObject*, TCloseAction&> OnClose;
  Event<TObject*, char&> OnKeyPress;
  Event<TObject*, uint16_t&> OnKeyDown;

 private:
  TButton* FindButton(bool (TButton::*flag)() const, TControl* in);
  TControl* FindAccelerated(std::string_view key, TControl* in);
  void SelectNext(TControl* from, bool forward);
  void SelectInGroup(TRadioButton& from, bool forward);
  void PlaceForShowing();

  TBorderStyle border_style_ = TBorderStyle::bsSizeable;
  unsigned border_icons_ = biSystemMenu | biMinimize | biMaximize;
  TPosition position_ = TPosition::poDesigned;
  bool key_preview_ = false;
  bool unowned_ = false;
  TWindowState window_state_ = TWindowState::wsNormal;
  TSize min_size_;
  int modal_result_ = mrNone;
  bool modal_ = false;
  bool placed_ = false;
  TControl* active_control_ = nullptr;
};

// The font of the standard dialogs (message boxes, the directory dialog).
inline TFont DialogFont() {
  return {"Tahoma", 13, false, false, clWindowText, kRussianCharset};
}

class TApplication {
 public:
  const std::string& Title() const { return title_; }
  void SetTitle(const std::string& title);
  // The installer's own full path (ParamStr(0)).
  const std::string& ExeName() const { return exe_name_; }
  void SetExeName(const std::string& path) { exe_name_ = path; }

  // Creates a form owned by the application and runs its OnCreate; the first becomes
  // the main form.
  template <class T, class... Args>
  T* CreateForm(Args&&... args) {
    auto form = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = form.get();
    forms_.push_back(std::move(form));
    if (main_form_ == nullptr) main_form_ = raw;
    raw->DoCreate();
    return raw;
  }
  TForm* MainForm() const { return main_form_; }
  // Destroys every form (the end of the program, or of a test).
  void DestroyForms();

  // Shows the main form (unless terminated) and runs the message loop until terminated.
  void Run();
  void Terminate();
  bool Terminated() const { return terminated_; }
  void ProcessMessages();
  // Back to the state of a fresh program (tests).
  void Reset();

 private:
  std::string title_;
  std::string exe_name_;
  std::vector<std::unique_ptr<TForm>> forms_;
  TForm* main_form_ = nullptr;
  bool terminated_ = false;
};

TApplication& Application();

}  // namespace ui
