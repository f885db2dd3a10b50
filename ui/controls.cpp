/*
 * Implements the controls' property setters, which store a value and, if it changed, tell the
 * realisation in force through Changed so that an existing window follows. Changed does nothing
 * while a control has no handle, so properties can be set freely before windows exist. Children
 * are owned by their parent through unique pointers, and resizing a control lays its aligned
 * children out again, which recurses down the tree. The list, radio and button classes also give
 * methods that act as user input and then raise their events.
 */
#include "ui/controls.h"

#include <algorithm>

#include "ui/forms.h"
#include "ui/realisation.h"

namespace ui {

// The parent takes ownership at once, so a control must be created with new and never deleted by
// hand. Its font starts as a copy of the parent's.
TControl::TControl(TControl* parent) : parent_(parent) {
  if (parent != nullptr) {
    font_ = parent->font_;
    parent->children_.emplace_back(this);
  }
}

// Children are destroyed before the realisation is told that this control's window went.
TControl::~TControl() {
  children_.clear();
  if (handle_ != 0) CurrentRealisation().Destroyed(*this);
}

TForm* TControl::ParentForm() {
  TControl* c = this;
  while (c->parent_ != nullptr) c = c->parent_;
  return dynamic_cast<TForm*>(c);
}

void TControl::Changed(Aspect aspect) {
  if (handle_ != 0) CurrentRealisation().Changed(*this, aspect);
}

// The old client width is read before anything changes so that Realign can shift right-anchored
// children by the difference. A move without a resize only reports the bounds and leaves children
// as they are.
void TControl::SetBounds(int left, int top, int width, int height) {
  const int old_client_width = ClientSize().cx;
  const bool resized = width != width_ || height != height_;
  if (left == left_ && top == top_ && !resized) return;
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  Changed(Aspect::Bounds);
  if (resized) Realign(old_client_width);
}

// Top-aligned children stack down from 0 and bottom-aligned ones up from the client height, both
// in creation order; client-aligned ones fill what is left. For example, client height 300 with a
// top child 25 high and a bottom child 40 high gives a client child at top 25, height 235. The
// height is clamped at 0 when the stacks overlap.
void TControl::Realign(int old_client_width) {
  const TSize client = ClientSize();
  int top = 0;
  int bottom = client.cy;
  for (auto& child : children_) {
    if (child->align_ == TAlign::alTop) {
      child->SetBounds(0, top, client.cx, child->height_);
      top += child->height_;
    }
  }
  for (auto& child : children_) {
    if (child->align_ == TAlign::alBottom) {
      bottom -= child->height_;
      child->SetBounds(0, bottom, client.cx, child->height_);
    }
  }
  for (auto& child : children_) {
    if (child->align_ == TAlign::alClient) {
      child->SetBounds(0, top, client.cx, std::max(0, bottom - top));
    } else if (child->align_ == TAlign::alNone && child->anchor_right_) {
      // If the width grows from 400 to 500, an anchored child at left 320 moves to 420 and keeps
      // its distance to the right edge.
      child->SetLeft(child->left_ + client.cx - old_client_width);
    }
  }
}

void TControl::SetCaption(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  Changed(Aspect::Text);
}

void TControl::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  Changed(Aspect::Visible);
}

void TControl::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Changed(Aspect::Enabled);
}

void TControl::FontChanged() {
  Changed(Aspect::Font);
}

void TControl::SetAlign(TAlign align) {
  align_ = align;
  // The current client width is passed as the old one, so anchored siblings do not move.
  if (parent_ != nullptr) parent_->Realign(parent_->ClientSize().cx);
}

TLabel::TLabel(TControl* parent) : TControl(parent) {}

void TLabel::SetCaption(const std::string& text) {
  TControl::SetCaption(text);
  if (auto_size_) FitToText();
}

void TLabel::SetAutoSize(bool on) {
  auto_size_ = on;
  if (on) FitToText();
}

void TLabel::FitToText() {
  // The label keeps its left and top and takes the measured text size.
  const TSize size = CurrentRealisation().MeasureText(Font(), Caption());
  SetBounds(Left(), Top(), size.cx, size.cy);
}

void TButton::Click() {
  // The form's result is set before OnClick runs, and only when the button sits under a form.
  if (modal_result_ != mrNone) {
    if (TForm* form = ParentForm()) form->SetModalResult(modal_result_);
  }
  OnClick(this);
}

void TRadioButton::SetChecked(bool on) {
  // Siblings are unchecked by assigning the field directly, not through SetChecked, which would
  // recurse. Unchecking touches no sibling, so a group can end with none checked.
  if (on && Parent() != nullptr) {
    for (auto& sibling : Parent()->Controls()) {
      auto* radio = dynamic_cast<TRadioButton*>(sibling.get());
      if (radio != nullptr && radio != this && radio->checked_) {
        radio->checked_ = false;
        radio->Changed(Aspect::State);
      }
    }
  }
  checked_ = on;
  Changed(Aspect::State);
}

TRadioButton* TRadioButton::CheckedInGroup() {
  if (checked_) return this;
  if (Parent() == nullptr) return nullptr;
  // The first checked sibling in creation order is returned.
  for (auto& sibling : Parent()->Controls()) {
    auto* radio = dynamic_cast<TRadioButton*>(sibling.get());
    if (radio != nullptr && radio->checked_) return radio;
  }
  return nullptr;
}

bool TRadioButton::InGroupWith(const TControl& other) const {
  return dynamic_cast<const TRadioButton*>(&other) != nullptr && other.Parent() == Parent();
}

void TRadioButton::DoubleClick() {
  SetChecked(true);
  OnDblClick(this);
}

void TMemo::SetLines(std::vector<std::string> lines) {
  lines_ = std::move(lines);
  Changed(Aspect::Text);
}

std::string TMemo::JoinedText() const {
  std::string text;
  // CR LF goes only between lines: {"a", "b"} gives "a\r\nb", and no lines give an empty string.
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (i > 0) text += "\r\n";
    text += lines_[i];
  }
  return text;
}

void TProgressBar::SetRange(int min, int max) {
  min_ = min;
  max_ = max;
  // The upper bound is max(min, max) because std::clamp needs its low bound not above its high
  // one. Range 10..5 clamps the position to 10.
  position_ = std::clamp(position_, min_, std::max(min_, max_));
  Changed(Aspect::State);
}

void TProgressBar::SetPosition(int position) {
  // With range 0..100, a position of 150 is stored as 100.
  const int clamped = std::clamp(position, min_, std::max(min_, max_));
  // The run reports far more often than the bar moves; a repaint per report is wasted time.
  if (clamped == position_) return;
  position_ = clamped;
  Changed(Aspect::State);
}

void TCheckListBox::AddItem(const std::string& caption) {
  items_.push_back(caption);
  checked_.push_back(false);
  Changed(Aspect::State);
}

void TCheckListBox::ClearItems() {
  items_.clear();
  checked_.clear();
  Changed(Aspect::State);
}

void TCheckListBox::SetChecked(int index, bool on) {
  // at() throws std::out_of_range for an index outside the items.
  checked_.at(index) = on;
  Changed(Aspect::State);
}

void TCheckListBox::ToggleByUser(int index) {
  SetChecked(index, !Checked(index));
  OnClickCheck(this);
}

void TListControl::SetItems(std::vector<TListItem> items) {
  items_ = std::move(items);
  // The old selection cannot refer to the new items, so it is reset to none.
  item_index_ = -1;
  Changed(Aspect::State);
}

void TListControl::SetItemIndex(int index) {
  // Any index outside the items, such as 5 for three items, selects none.
  item_index_ = index >= 0 && index < Count() ? index : -1;
  Changed(Aspect::Selection);
}

int TListControl::IndexOf(const std::string& caption) const {
  for (int i = 0; i < Count(); ++i) {
    if (Item(i).caption == caption) return i;
  }
  return -1;
}

void TListBox::ClickItem(int index) {
  // The index is stored unchecked, and no change is reported to the window.
  SelectedByUser(index);
  OnClick(this);
}

void TListBox::DoubleClickItem(int index) {
  SelectedByUser(index);
  OnDblClick(this);
}

void TComboBox::PickItem(int index) {
  SelectedByUser(index);
  OnChange(this);
}

TTimer::~TTimer() {
  // A running timer is stopped in the realisation; a disabled one was never registered as running.
  if (enabled_) {
    enabled_ = false;
    CurrentRealisation().TimerChanged(*this);
  }
}

void TTimer::SetInterval(int ms) {
  interval_ = ms;
  // The realisation is told even while the timer is disabled.
  CurrentRealisation().TimerChanged(*this);
}

void TTimer::SetEnabled(bool on) {
  enabled_ = on;
  CurrentRealisation().TimerChanged(*this);
}

}  // namespace ui
