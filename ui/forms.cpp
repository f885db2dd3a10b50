/*
 * Runs forms on top of the controls: it places, shows and closes them and runs modal loops through
 * the realisation in force. It also turns keys into focus moves and button clicks. KeyDown,
 * KeyPress and DialogChar take keys handed over by the realisation. Tab walks an order collected
 * from the control tree, arrow keys move within a radio group, Return and Escape click the default
 * or cancel button, and accelerator letters go to labels, buttons and radio buttons. TApplication
 * is one object reached through Application(); it holds the forms, the main form and a terminate
 * flag, and the run loop is woken when that flag is set.
 */
#include "ui/forms.h"

#include <algorithm>

#include "platform/text.h"
#include "ui/realisation.h"

namespace ui {

namespace {

// The letter after a single "&" (a doubled one stands for "&" itself); empty when none.
std::string_view AcceleratorOf(std::string_view caption) {
  // The loop stops before the last character, so a trailing "&" has no letter, and ++i skips the
  // second "&" of a pair. "&Yes" yields "Y"; "Save && Exit" yields nothing. The letter runs to the
  // position NextCodePoint advances to.
  for (size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] != '&') {
      size_t end = i + 1;
      platform::NextCodePoint(caption, end);
      return caption.substr(i + 1, end - i - 1);
    }
    ++i;
  }
  return {};
}

bool Accelerates(const TControl& c, std::string_view key) {
  const auto* label = dynamic_cast<const TLabel*>(&c);
  // A label accelerates only when it shows its accelerator and has a control to focus. Buttons and
  // radio buttons always do, and all other kinds never.
  if (label != nullptr && (!label->ShowAccelChar() || label->FocusControl() == nullptr)) {
    return false;
  }
  if (label == nullptr && dynamic_cast<const TButton*>(&c) == nullptr &&
      dynamic_cast<const TRadioButton*>(&c) == nullptr) {
    return false;
  }
  const std::string_view accelerator = AcceleratorOf(c.Caption());
  return !accelerator.empty() && platform::CompareTextLocale(accelerator, key) == 0;
}

// The controls Tab visits, in the order it visits them: the tab stops that are shown and
// enabled, inside parents that are, in the order they were made.
void CollectTabOrder(const TControl& in, std::vector<TControl*>& order) {
  for (const auto& child : in.Controls()) {
    // A hidden or disabled control is skipped together with everything inside it.
    if (!child->Visible() || !child->Enabled()) continue;
    if (child->TabStop()) order.push_back(child.get());
    CollectTabOrder(*child, order);
  }
}

bool InOneGroup(const TControl& a, const TControl& b) {
  const auto* radio = dynamic_cast<const TRadioButton*>(&a);
  return radio != nullptr && radio->InGroupWith(b);
}

}  // namespace

TForm::TForm() : TControl(nullptr) {
  SetVisible(false);
}

TForm::~TForm() {
  // Controls go first, while the form's window still exists.
  DestroyChildren();
  if (Handle() != 0) CurrentRealisation().Destroyed(*this);
  // The handle is cleared so that the TControl destructor does not report this window a second
  // time.
  SetHandle(0);
}

TSize TForm::ClientSize() const {
  const TSize frame = CurrentRealisation().FrameSize(*this);
  // The realisation's frame size is taken off the outer size.
  return {Width() - frame.cx, Height() - frame.cy};
}

void TForm::SetClientSize(int width, int height) {
  const TSize frame = CurrentRealisation().FrameSize(*this);
  SetBounds(Left(), Top(), width + frame.cx, height + frame.cy);
}

void TForm::SetBounds(int left, int top, int width, int height) {
  // The minimum size also holds for SetClientSize, which goes through here.
  TControl::SetBounds(left, top, std::max(width, min_size_.cx), std::max(height, min_size_.cy));
}

void TForm::SetWindowState(TWindowState state) {
  window_state_ = state;
  Changed(Aspect::State);
}

void TForm::SetActiveControl(TControl* control) {
  active_control_ = control;
  if (control != nullptr && control->Handle() != 0) CurrentRealisation().Focus(*control);
}

uintptr_t TForm::HandleNeeded() {
  CurrentRealisation().CreateWindows(*this);
  return Handle();
}

void TForm::PlaceForShowing() {
  // The form is placed once only; later shows keep wherever it is. For example, a 400 by 300 form
  // on a 1024 by 768 screen goes to 312, 234.
  if (placed_) return;
  placed_ = true;
  if (Position() == TPosition::poDesigned) return;
  const TSize screen = CurrentRealisation().ScreenSize();
  SetBounds((screen.cx - Width()) / 2, (screen.cy - Height()) / 2, Width(), Height());
}

void TForm::Show() {
  PlaceForShowing();
  OnShow(this);
  // OnShow runs before the windows are created, so anything it changes is in place when they are
  // made.
  CurrentRealisation().CreateWindows(*this);
  SetVisible(true);
  // Focus is given again now, because SetActiveControl only focuses a control that has a window.
  if (active_control_ != nullptr) SetActiveControl(active_control_);
}

void TForm::Hide() {
  SetVisible(false);
}

int TForm::ShowModal() {
  // The result is reset so that a previous run's result does not leak into this one. It is
  // returned as it stands once RunModal comes back.
  modal_result_ = mrNone;
  modal_ = true;
  Show();
  CurrentRealisation().RunModal(*this);
  modal_ = false;
  Hide();
  return modal_result_;
}

void TForm::Close() {
  bool can_close = true;
  // OnCloseQuery can veto the close, and OnClose can cancel it with caNone; any other action is
  // handled the same way.
  OnCloseQuery(this, can_close);
  if (!can_close) return;
  TCloseAction action = TCloseAction::caHide;
  OnClose(this, action);
  if (action == TCloseAction::caNone) return;
  if (modal_) {
    // A modal form is not hidden here; ShowModal hides it after the loop, and a result already set
    // by a button is kept.
    if (modal_result_ == mrNone) modal_result_ = mrCancel;
  } else if (Application().MainForm() == this) {
    Application().Terminate();
  } else {
    Hide();
  }
}

TButton* TForm::FindButton(bool (TButton::*flag)() const, TControl* in) {
  // The search is depth-first in creation order, and only the button itself must be visible and
  // enabled, not the controls it sits in.
  for (auto& child : in->Controls()) {
    auto* button = dynamic_cast<TButton*>(child.get());
    if (button != nullptr && (button->*flag)() && button->Visible() && button->Enabled()) {
      return button;
    }
    if (TButton* found = FindButton(flag, child.get())) return found;
  }
  return nullptr;
}

bool TForm::KeyDown(uint16_t key, TControl* target, bool shift) {
  // A previewing handler consumes the key by setting it to 0.
  if (key_preview_ && OnKeyDown.Assigned()) {
    OnKeyDown(this, key);
    if (key == 0) return true;
  }
  if (key == kVkTab) {
    SelectNext(target, !shift);
    return true;
  }
  if (auto* radio = dynamic_cast<TRadioButton*>(target);
      radio != nullptr && key >= kVkLeft && key <= kVkDown) {
    SelectInGroup(*radio, key == kVkRight || key == kVkDown);
    return true;
  }
  TButton* button = nullptr;
  if (key == kVkReturn) {
    // A memo that wants returns keeps the Return key. Otherwise a focused button is clicked, and
    // failing that the default one.
    if (auto* memo = dynamic_cast<TMemo*>(target); memo != nullptr && memo->WantReturns()) {
      return false;
    }
    button = dynamic_cast<TButton*>(target);
    if (button == nullptr) button = FindButton(&TButton::Default, this);
  } else if (key == kVkEscape) {
    button = FindButton(&TButton::Cancel, this);
  }
  if (button == nullptr) return false;
  button->Click();
  return true;
}

// A group of radio buttons is one stop: it is entered at its checked button and left as
// a whole.
void TForm::SelectNext(TControl* from, bool forward) {
  std::vector<TControl*> order;
  CollectTabOrder(*this, order);
  // An empty order leaves the loop without a step, so focus stays where it is.
  const size_t n = order.size();
  const size_t at =
      static_cast<size_t>(std::find(order.begin(), order.end(), from) - order.begin());
  // From outside the order the first step lands on the first (or the last) control.
  const size_t start = at < n ? at : forward ? n - 1 : 0;
  for (size_t step = 1; step <= n; ++step) {
    TControl* next = order[forward ? (start + step) % n : (start + n - step) % n];
    // The starting control and the rest of its radio group are skipped. With four controls and
    // from at index 3, a forward step lands on index 0.
    if (next == from || (from != nullptr && InOneGroup(*next, *from))) continue;
    if (auto* radio = dynamic_cast<TRadioButton*>(next)) {
      TRadioButton* checked = radio->CheckedInGroup();
      // A group is entered at its checked button, but only if Tab can reach that button.
      if (checked != nullptr && std::find(order.begin(), order.end(), checked) != order.end()) {
        next = checked;
      }
    }
    SetActiveControl(next);
    return;
  }
}

// The next (previous) button of the group that can take the focus, round the group's end,
// is focused and checked.
void TForm::SelectInGroup(TRadioButton& from, bool forward) {
  std::vector<TRadioButton*> group;
  for (const auto& sibling : from.Parent()->Controls()) {
    auto* radio = dynamic_cast<TRadioButton*>(sibling.get());
    // The starting button is kept even when it is hidden or disabled, so its position is always
    // found. Three buttons with from at index 2, moving forward, give index 0.
    if (radio != nullptr && ((radio->Visible() && radio->Enabled()) || radio == &from)) {
      group.push_back(radio);
    }
  }
  const size_t n = group.size();
  const size_t at =
      static_cast<size_t>(std::find(group.begin(), group.end(), &from) - group.begin());
  TRadioButton* next = group[forward ? (at + 1) % n : (at + n - 1) % n];
  SetActiveControl(next);
  next->SetChecked(true);
}

bool TForm::KeyPress(char key, TControl*) {
  // Without key preview and a handler, the key is never consumed here. It is consumed when the
  // handler sets it to 0.
  if (!key_preview_ || !OnKeyPress.Assigned()) return false;
  OnKeyPress(this, key);
  return key == 0;
}

TControl* TForm::FindAccelerated(std::string_view key, TControl* in) {
  for (auto& child : in->Controls()) {
    // Hidden or disabled subtrees cannot be reached by an accelerator.
    if (!child->Visible() || !child->Enabled()) continue;
    if (Accelerates(*child, key)) return child.get();
    if (TControl* found = FindAccelerated(key, child.get())) return found;
  }
  return nullptr;
}

bool TForm::DialogChar(std::string_view key) {
  TControl* c = FindAccelerated(key, this);
  if (c == nullptr) return false;
  if (auto* label = dynamic_cast<TLabel*>(c)) {
    // A label only moves focus to its FocusControl. A radio button is focused and checked, and a
    // button is focused and clicked.
    SetActiveControl(label->FocusControl());
  } else if (auto* radio = dynamic_cast<TRadioButton*>(c)) {
    SetActiveControl(radio);
    radio->SetChecked(true);
  } else if (auto* button = dynamic_cast<TButton*>(c)) {
    SetActiveControl(button);
    button->Click();
  }
  return true;
}

void TApplication::SetTitle(const std::string& title) {
  title_ = title;
  CurrentRealisation().SetTitle(title);
}

void TApplication::DestroyForms() {
  // The main form pointer is cleared first, so it never points at a destroyed form. The forms are
  // then destroyed from the back.
  main_form_ = nullptr;
  while (!forms_.empty()) forms_.pop_back();
}

void TApplication::Run() {
  // An already terminated application shows nothing, but the loop is still entered.
  if (!terminated_ && main_form_ != nullptr) main_form_->Show();
  CurrentRealisation().RunLoop();
}

void TApplication::Terminate() {
  terminated_ = true;
  // The run loop is woken so that it sees the flag.
  CurrentRealisation().Wake();
}

void TApplication::ProcessMessages() {
  CurrentRealisation().ProcessMessages();
}

void TApplication::Reset() {
  DestroyForms();
  title_.clear();
  // The application goes back to its starting state: no forms, no title, not terminated.
  terminated_ = false;
}

TApplication& Application() {
  // Built on the first call.
  static TApplication application;
  return application;
}

}  // namespace ui
