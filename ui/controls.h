// The controls of our form layer: TControl with its bounds, texts, font and visibility,
// and the kinds the windows use. Each keeps its properties itself; the realisation in
// force (realisation.h) mirrors them onto real windows once a form has its window.
//
//   auto* ok = new TButton(panel);             // owned by its parent
//   ok->SetBounds(596, 12, 76, 25);
//   ok->SetCaption("OK");
//   ok->OnClick.Bind(this, &TMyForm::OkClick);
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/events.h"

namespace ui {

using TColor = uint32_t;  // 0x00BBGGRR, as Windows keeps colours
constexpr TColor Rgb(int r, int g, int b) {
  return static_cast<TColor>(r) | static_cast<TColor>(g) << 8 | static_cast<TColor>(b) << 16;
}
constexpr TColor clWindowText = 0x80000008;  // the system's text colour
constexpr TColor clGray = Rgb(128, 128, 128);

constexpr int kDefaultCharset = 1;
constexpr int kRussianCharset = 204;

struct TFont {
  std::string name = "MS Sans Serif";
  int height = 11;  // character height in pixels
  bool bold = false;
  bool italic = false;
  TColor color = clWindowText;
  int charset = kDefaultCharset;
};

struct TSize {
  int cx = 0;
  int cy = 0;
};

enum class TAlign { alNone, alTop, alBottom, alClient };
enum class TAlignment { taLeftJustify, taRightJustify, taCenter };

// What changed, so that a realisation updates only that.
enum class Aspect { Bounds, Text, Visible, Enabled, Font, State, Selection };

class TForm;

class TControl : public TObject {
 public:
  // The parent owns the control; nullptr for a form.
  explicit TControl(TControl* parent);
  ~TControl() override;
  TControl(const TControl&) = delete;
  TControl& operator=(const TControl&) = delete;

  TControl* Parent() const { return parent_; }
  TForm* ParentForm();
  const std::vector<std::unique_ptr<TControl>>& Controls() const { return children_; }

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  virtual void SetBounds(int left, int top, int width, int height);
  void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
  void SetTop(int v) { SetBounds(left_, v, width_, height_); }
  void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
  void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
  // The area children are laid out in.
  virtual TSize ClientSize() const { return {width_, height_}; }

  // Caption of forms, labels and buttons; text of an edit box.
  const std::string& Caption() const { return text_; }
  virtual void SetCaption(const std::string& text);
  const std::string& Text() const { return text_; }
  void SetText(const std::string& text) { SetCaption(text); }

  bool Visible() const { return visible_; }
  virtual void SetVisible(bool visible);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  TFont& Font() { return font_; }
  const TFont& Font() const { return font_; }
  // Call after changing Font() fields, so that a real window follows.
  void FontChanged();

  TAlign Align() const { return align_; }
  void SetAlign(TAlign align);
  bool AnchorRight() const { return anchor_right_; }
  void SetAnchorRight(bool anchored) { anchor_right_ = anchored; }
  int Tag() const { return tag_; }
  void SetTag(int tag) { tag_ = tag; }
  bool TabStop() const { return tab_stop_; }

  // The realisation's window for this control; 0 while there is none.
  uintptr_t Handle() const { return handle_; }
  void SetHandle(uintptr_t handle) { handle_ = handle; }

  // Lays the aligned children out again and keeps right-anchored ones at their distance.
  void Realign(int old_client_width);

  // Told by the realisation when the user changed the text (an edit box).
  void TextEdited(const std::string& text) { text_ = text; }

 protected:
  void Changed(Aspect aspect);
  void DestroyChildren() { children_.clear(); }
  bool tab_stop_ = false;

 private:
  TControl* parent_;
  std::vector<std::unique_ptr<TControl>> children_;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  std::string text_;
  bool visible_ = true;
  bool enabled_ = true;
  TFont font_;
  TAlign align_ = TAlign::alNone;
  bool anchor_right_ = false;
  int tag_ = 0;
  uintptr_t handle_ = 0;
};

class TLabel : public TControl {
 public:
  explicit TLabel(TControl* parent);
  void SetCaption(const std::string& text) override;
  bool AutoSize() const { return auto_size_; }
  void SetAutoSize(bool on);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment alignment) { alignment_ = alignment; }
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool on) { transparent_ = on; }
  bool WordWrap() const { return word_wrap_; }
  void SetWordWrap(bool on) { word_wrap_ = on; }
  // "&" in the caption underlines the next letter, which then focuses FocusControl.
  bool ShowAccelChar() const { return show_accel_char_; }
  void SetShowAccelChar(bool on) { show_accel_char_ = on; }
  TControl* FocusControl() const { return focus_control_; }
  void SetFocusControl(TControl* control) { focus_control_ = control; }

 private:
  void FitToText();
  bool auto_size_ = false;
  TAlignment alignment_ = TAlignment::taLeftJustify;
  bool transparent_ = false;
  bool word_wrap_ = false;
  bool show_accel_char_ = false;
  TControl* focus_control_ = nullptr;
};

// A label with a window of its own (it can take the focus order).
class TStaticText : public TLabel {
 public:
  using TLabel::TLabel;
};

class TEdit : public TControl {
 public:
  explicit TEdit(TControl* parent) : TControl(parent) { tab_stop_ = true; }
};

class TButton : public TControl {
 public:
  explicit TButton(TControl* parent) : TControl(parent) { tab_stop_ = true; }
  bool Default() const { return default_; }
  void SetDefault(bool on) { default_ = on; }
  bool Cancel() const { return cancel_; }
  void SetCancel(bool on) { cancel_ = on; }
  int ModalResult() const { return modal_result_; }
  void SetModalResult(int result) { modal_result_ = result; }
  // As the user pressing it: the form takes the button's modal result, then OnClick runs.
  void Click();

  TNotifyEvent OnClick;

 private:
  bool default_ = false;
  bool cancel_ = false;
  int modal_result_ = 0;
};

enum class TBevelShape { bsFrame, bsBottomLine };

class TBevel : public TControl {
 public:
  explicit TBevel(TControl* parent) : TControl(parent) {}
  TBevelShape Shape() const { return shape_; }
  void SetShape(TBevelShape shape) { shape_ = shape; }

 private:
  TBevelShape shape_ = TBevelShape::bsFrame;
};

// The radio buttons of one parent form a group: one of them is checked, the arrow keys
// move the choice within the group, and Tab enters the group at the checked one.
class TRadioButton : public TControl {
 public:
  explicit TRadioButton(TControl* parent) : TControl(parent) { tab_stop_ = true; }
  bool Checked() const { return checked_; }
  // Checking one unchecks its siblings.
  void SetChecked(bool on);
  // The checked button of this one's group; nullptr when none is.
  TRadioButton* CheckedInGroup();
  bool InGroupWith(const TControl& other) const;
  // As the user double-clicking it: it becomes checked, then OnDblClick runs.
  void DoubleClick();

  TNotifyEvent OnDblClick;

 private:
  bool checked_ = false;
};

class TPanel : public TControl {
 public:
  explicit TPanel(TControl* parent) : TControl(parent) {}
  int BevelWidth() const { return bevel_width_; }
  void SetBevelWidth(int width) { bevel_width_ = width; }
  bool Beveled() const { return beveled_; }
  void SetBeveled(bool on) { beveled_ = on; }

 private:
  int bevel_width_ = 1;
  bool beveled_ = true;
};

class TMemo : public TControl {
 public:
  explicit TMemo(TControl* parent) : TControl(parent) { tab_stop_ = true; }
  const std::vector<std::string>& Lines() const { return lines_; }
  // The whole text at once: a window takes it in one step, whatever the number of lines.
  void SetLines(std::vector<std::string> lines);
  bool ReadOnly() const { return read_only_; }
  void SetReadOnly(bool on) { read_only_ = on; }
  bool WordWrap() const { return word_wrap_; }
  void SetWordWrap(bool on) { word_wrap_ = on; }
  bool VerticalScrollBar() const { return vertical_scroll_bar_; }
  void SetVerticalScrollBar(bool on) { vertical_scroll_bar_ = on; }
  bool WantReturns() const { return want_returns_; }
  void SetWantReturns(bool on) { want_returns_ = on; }
  // The lines joined with CR LF, as the window holds them.
  std::string JoinedText() const;
  // Puts the caret at the start and scrolls to the first line.
  void CaretToStart() { Changed(Aspect::State); }

 private:
  std::vector<std::string> lines_;
  bool read_only_ = false;
  bool word_wrap_ = true;
  bool vertical_scroll_bar_ = false;
  bool want_returns_ = true;
};

class TProgressBar : public TControl {
 public:
  explicit TProgressBar(TControl* parent) : TControl(parent) {}
  int Min() const { return min_; }
  int Max() const { return max_; }
  int Position() const { return position_; }
  void SetRange(int min, int max);
  void SetPosition(int position);

 private:
  int min_ = 0, max_ = 100, position_ = 0;
};

class TCheckListBox : public TControl {
 public:
  explicit TCheckListBox(TControl* parent) : TControl(parent) { tab_stop_ = true; }
  int Count() const { return static_cast<int>(items_.size()); }
  const std::string& Item(int index) const { return items_.at(index); }
  void AddItem(const std::string& caption);
  void ClearItems();
  bool Checked(int index) const { return checked_.at(index); }
  void SetChecked(int index, bool on);
  // As the user ticking or unticking an item: the tick flips, then OnClickCheck runs.
  void ToggleByUser(int index);
  int ItemHeight() const { return item_height_; }
  void SetItemHeight(int height) { item_height_ = height; }
  bool IntegralHeight() const { return integral_height_; }
  void SetIntegralHeight(bool on) { integral_height_ = on; }

  TNotifyEvent OnClickCheck;

 private:
  std::vector<std::string> items_;
  std::vector<bool> checked_;
  int item_height_ = 13;
  bool integral_height_ = false;
};

// The picture drawn before an item of a list (a directory tree's folders).
enum class TListGlyph { lgNone, lgOpenFolder, lgClosedFolder };

struct TListItem {
  std::string caption;
  int indent = 0;  // levels of a tree
  TListGlyph glyph = TListGlyph::lgNone;
};

// What a list box and a combo box share: items and the selected one (-1: none).
class TListControl : public TControl {
 public:
  explicit TListControl(TControl* parent) : TControl(parent) { tab_stop_ = true; }
  int Count() const { return static_cast<int>(items_.size()); }
  const TListItem& Item(int index) const { return items_.at(static_cast<size_t>(index)); }
  void SetItems(std::vector<TListItem> items);
  int ItemIndex() const { return item_index_; }
  void SetItemIndex(int index);
  // The index of the item with this caption, -1 when there is none.
  int IndexOf(const std::string& caption) const;

 protected:
  // The user moved the selection; the window shows it already.
  void SelectedByUser(int index) { item_index_ = index; }

 private:
  std::vector<TListItem> items_;
  int item_index_ = -1;
};

class TListBox : public TListControl {
 public:
  using TListControl::TListControl;
  // As the user selecting an item (OnClick), and double-clicking one (OnDblClick).
  void ClickItem(int index);
  void DoubleClickItem(int index);

  TNotifyEvent OnClick, OnDblClick;
};

// A drop-down list to pick one item from.
class TComboBox : public TListControl {
 public:
  using TListControl::TListControl;
  // As the user picking an item: OnChange runs.
  void PickItem(int index);

  TNotifyEvent OnChange;
};

// Not a window: fires OnTimer every Interval milliseconds while enabled. Created disabled.
class TTimer : public TObject {
 public:
  TTimer() = default;
  ~TTimer() override;
  TTimer(const TTimer&) = delete;
  TTimer& operator=(const TTimer&) = delete;
  int Interval() const { return interval_; }
  void SetInterval(int ms);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on);
  // As the interval elapsing.
  void Fire() { OnTimer(this); }

  TNotifyEvent OnTimer;

 private:
  int interval_ = 1000;
  bool enabled_ = false;
};

}  // namespace ui
