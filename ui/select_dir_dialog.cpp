/*
 * Builds and runs the classic directory dialog. Split, Join and ExpandDirectory work on backslash
 * paths with a drive or share root and never touch the file system. The dialog keeps current_ as
 * the shown directory. OpenDirectory rebuilds the path label, name field, tree, file list and
 * drive selection from it. dir_paths_ and drive_letters_ run parallel to the list items, so the
 * click and change handlers can map an item index back to a path or a letter. OK turns the typed
 * text into a full path and sets ModalResult, which ends ShowModal.
 */
#include "ui/select_dir_dialog.h"

#include <algorithm>

#include "platform/file_system.h"
#include "platform/text.h"
#include "ui/dialog_texts.h"

namespace ui {

namespace {

// Layout in the form's pixels: both lists share one top and height, and the buttons form one
// column at the right.
constexpr int kMargin = 8;
constexpr int kListTop = 96;
constexpr int kListHeight = 140;
constexpr int kButtonLeft = 340;
constexpr int kButtonWidth = 76;
constexpr int kButtonHeight = 25;

// A path taken apart: parts never hold empty names, "." or "..", so joining all of them gives the
// normalised path.
struct SplitPath {
  std::string root;  // "C:\" or "\\server\share"
  std::vector<std::string> parts;
};

bool IsDriveLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool HasDrive(const std::string& path) {
  return path.size() >= 2 && path[1] == ':' && IsDriveLetter(path[0]);
}

bool IsNetworkPath(const std::string& path) {
  // Only a leading double backslash counts here; Split takes the server and share names apart.
  return path.rfind("\\\\", 0) == 0;
}

bool IsRooted(const std::string& path) {
  return HasDrive(path) || IsNetworkPath(path);
}

// The root and the names below it, with "." and ".." resolved. A path is rooted by a
// drive ("C:", "C:\") or a network share ("\\server\share").
SplitPath Split(const std::string& path) {
  // Example: "c:\a\..\b\." gives root "C:\" and parts {"b"}; "\\srv\share\x" gives root
  // "\\srv\share" and parts {"x"}; "C:dir" is rooted at "C:\" too. A ".." at the root is dropped
  // rather than climbing above it.
  SplitPath split;
  size_t rest = 0;
  if (HasDrive(path)) {
    split.root = platform::AsciiUpper(path.substr(0, 1)) + ":\\";
    rest = 2;
  } else if (IsNetworkPath(path)) {
    // The share root ends before the second backslash after the leading pair: in "\\srv\share\x"
    // server_end is 5 and rest is 11. A missing backslash puts rest at the end, so "\\srv" alone
    // becomes the root.
    const size_t server_end = std::min(path.find('\\', 2), path.size());
    rest = std::min(path.find('\\', server_end + 1), path.size());
    split.root = path.substr(0, rest);
  }
  while (rest < path.size()) {
    const size_t end = std::min(path.find('\\', rest), path.size());
    const std::string name = path.substr(rest, end - rest);
    if (name == "..") {
      if (!split.parts.empty()) split.parts.pop_back();
    } else if (!name.empty() && name != ".") {
      split.parts.push_back(name);
    }
    // Steps past the separator; at the end of the path this goes beyond size(), which ends the
    // loop.
    rest = end + 1;
  }
  return split;
}

std::string Join(const std::string& root, const std::vector<std::string>& parts, size_t count) {
  // count lets FillDirectories build each ancestor, and count 0 gives the root alone. A backslash
  // is added only where the path so far lacks one: "C:\" plus "a" is "C:\a", and "\\srv\share"
  // plus "a" is "\\srv\share\a".
  std::string path = root;
  for (size_t i = 0; i < count; ++i) {
    if (!path.empty() && path.back() != '\\') path += '\\';
    path += parts[i];
  }
  return path;
}

std::string Trimmed(const std::string& text) {
  // Only blanks and tabs are stripped; an all-blank text becomes empty, which OK treats as the
  // current directory.
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

void SortNames(std::vector<std::string>& names) {
  // Ordered by platform::CompareTextLocale, not by byte value.
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return platform::CompareTextLocale(a, b) < 0;
  });
}

// Hidden and system entries stay out of the lists, as a plain directory listing keeps them.
std::vector<std::string> VisibleNames(const std::string& dir, bool directories) {
  std::vector<std::string> names;
  for (const platform::DirEntry& entry : platform::Files().List(dir)) {
    // directories selects which half of the listing is kept, so the same call fills both the tree
    // and the file list.
    const bool is_dir = (entry.attributes & platform::kAttrDirectory) != 0;
    const bool concealed =
        (entry.attributes & (platform::kAttrHidden | platform::kAttrSystem)) != 0;
    if (is_dir == directories && !concealed) names.push_back(entry.name);
  }
  SortNames(names);
  return names;
}

// A label whose underlined letter focuses the control made after it (SetFocusControl).
TLabel* MakeLabel(TForm* form, int left, int top, const std::string& caption) {
  auto* label = new TLabel(form);
  // Only the position counts here; AutoSize supplies the size from the caption.
  label->SetBounds(left, top, 0, 0);
  label->SetShowAccelChar(true);
  label->SetAutoSize(true);
  label->SetCaption(caption);
  return label;
}

TButton* MakeButton(TForm* form, int top, const std::string& caption) {
  auto* button = new TButton(form);
  button->SetBounds(kButtonLeft, top, kButtonWidth, kButtonHeight);
  button->SetCaption(caption);
  return button;
}

}  // namespace

std::string ExpandDirectory(const std::string& typed, const std::string& current) {
  // Forward slashes become backslashes first, so Split sees one kind of separator.
  std::string path = typed;
  std::replace(path.begin(), path.end(), '/', '\\');
  std::string full;
  if (IsRooted(path)) {
    full = path;
  } else if (!path.empty() && path[0] == '\\') {
    // A path starting with a single backslash keeps current's root: "\tmp" in "D:\x" becomes
    // "D:\tmp".
    full = Split(current).root + path;
  } else {
    // Relative: "..\y" in "D:\x\z" becomes "D:\x\z\..\y", which is resolved below to "D:\x\y".
    full = current + "\\" + path;
  }
  const SplitPath split = Split(full);
  // Rejoining the parts drops repeated and trailing backslashes; only a bare drive root keeps its
  // own.
  return Join(split.root, split.parts, split.parts.size());
}

// The controls are made in the order of the focus, each label before its control.
TSelectDirDialog::TSelectDirDialog() {
  SetBorderStyle(TBorderStyle::bsDialog);
  SetBorderIcons(biSystemMenu);
  SetPosition(TPosition::poScreenCenter);
  Font() = DialogFont();
  SetClientSize(424, 296);
  SetCaption(GetStdText(StdText::DirCaption));

  NameLabel = MakeLabel(this, kMargin, 8, GetStdText(StdText::DirNameLabel));
  NameEdit = new TEdit(this);
  NameEdit->SetBounds(kMargin, 26, 320, 22);
  NameLabel->SetFocusControl(NameEdit);

  DirectoriesLabel = MakeLabel(this, kMargin, 58, GetStdText(StdText::DirectoriesLabel));
  PathLabel = new TLabel(this);
  PathLabel->SetBounds(kMargin, 76, 156, 16);
  DirList = new TListBox(this);
  DirList->SetBounds(kMargin, kListTop, 156, kListHeight);
  DirectoriesLabel->SetFocusControl(DirList);

  FilesLabel = MakeLabel(this, 176, 58, GetStdText(StdText::FilesLabel));
  FileList = new TListBox(this);
  FileList->SetBounds(176, kListTop, 152, kListHeight);
  FilesLabel->SetFocusControl(FileList);

  DrivesLabel = MakeLabel(this, kMargin, 244, GetStdText(StdText::DrivesLabel));
  DriveList = new TComboBox(this);
  DriveList->SetBounds(kMargin, 262, 320, 22);
  DrivesLabel->SetFocusControl(DriveList);

  OkButton = MakeButton(this, 26, "OK");
  OkButton->SetDefault(true);
  CancelButton = MakeButton(this, 58, GetStdText(StdText::StockCancel));
  CancelButton->SetCancel(true);
  // Cancel carries mrCancel itself; OK has no modal result of its own because OkButtonClick
  // decides whether the dialog ends.
  CancelButton->SetModalResult(mrCancel);
  NetworkButton = MakeButton(this, 261, GetStdText(StdText::NetworkButton));
  // The name field has the focus when the dialog opens.
  SetActiveControl(NameEdit);

  DirList->OnClick.Bind(this, &TSelectDirDialog::DirListClick);
  DirList->OnDblClick.Bind(this, &TSelectDirDialog::DirListDblClick);
  DriveList->OnChange.Bind(this, &TSelectDirDialog::DriveListChange);
  NetworkButton->OnClick.Bind(this, &TSelectDirDialog::NetworkButtonClick);
  OkButton->OnClick.Bind(this, &TSelectDirDialog::OkButtonClick);
}

void TSelectDirDialog::Start(const std::string& dir) {
  // Used when neither candidate is a rooted, existing directory; relative candidates are passed
  // over even if they exist.
  std::string start = "C:\\";
  for (const std::string& candidate : {dir, platform::Files().CurrentDir()}) {
    if (IsRooted(candidate) && platform::Files().DirExists(candidate)) {
      start = candidate;
      break;
    }
  }
  // Drives are filled before OpenDirectory, because its SelectCurrentDrive looks the letter up in
  // drive_letters_.
  FillDrives();
  OpenDirectory(start);
}

void TSelectDirDialog::OpenDirectory(const std::string& dir) {
  // Expanding the path against itself normalises it: the drive letter's case, "." and "..",
  // slashes and trailing backslashes.
  current_ = ExpandDirectory(dir, dir);
  PathLabel->SetCaption(current_);
  NameEdit->SetText(current_);
  FillDirectories();
  FillFiles();
  SelectCurrentDrive();
}

void TSelectDirDialog::SelectCurrentDrive() {
  const auto letter = std::find(drive_letters_.begin(), drive_letters_.end(),
                                HasDrive(current_) ? current_[0] : '\0');
  DriveList->SetItemIndex(
      letter == drive_letters_.end() ? -1 : static_cast<int>(letter - drive_letters_.begin()));
}

// The tree: the root and each directory down to the current one open, then the current
// one's subdirectories.
void TSelectDirDialog::FillDirectories() {
  const SplitPath split = Split(current_);
  std::vector<TListItem> items;
  dir_paths_.clear();
  // Levels 0 to depth are the root and each ancestor, each at its own indent; dir_paths_ gets the
  // matching path for each item, so the two indices agree.
  for (size_t level = 0; level <= split.parts.size(); ++level) {
    items.push_back({level == 0 ? split.root : split.parts[level - 1], static_cast<int>(level),
                     TListGlyph::lgOpenFolder});
    dir_paths_.push_back(Join(split.root, split.parts, level));
  }
  const int depth = static_cast<int>(split.parts.size());
  for (const std::string& name : VisibleNames(current_, true)) {
    items.push_back({name, depth + 1, TListGlyph::lgClosedFolder});
    // Subdirectories go one level deeper, each path built by appending the name to current_.
    dir_paths_.push_back(Join(current_, {name}, 1));
  }
  DirList->SetItems(std::move(items));
  // Item depth is the current directory itself, the last of the open folders.
  DirList->SetItemIndex(depth);
}

void TSelectDirDialog::FillFiles() {
  std::vector<TListItem> items;
  for (const std::string& name : VisibleNames(current_, false)) items.push_back({name});
  FileList->SetItems(std::move(items));
}

void TSelectDirDialog::FillDrives() {
  std::vector<TListItem> items;
  drive_letters_.clear();
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const std::string root = std::string(1, letter) + ":\\";
    const unsigned type = platform::Files().DriveType(root);
    if (type < platform::kDriveRemovable) continue;  // no such drive
    std::string caption = platform::AsciiLower(std::string(1, letter)) + ":";
    // Removable and optical drives are not asked: without a medium that takes long.
    if (type == platform::kDriveFixed || type == platform::kDriveRemote ||
        type == platform::kDriveRamDisk) {
      if (const std::string label = platform::Files().VolumeLabel(root); !label.empty()) {
        caption += " [" + label + "]";
      }
    }
    items.push_back({caption});
    // Kept in step with items, so DriveListChange can map a combo index back to a letter.
    drive_letters_.push_back(letter);
  }
  DriveList->SetItems(std::move(items));
}

void TSelectDirDialog::DirListClick(TObject*) {
  const int index = DirList->ItemIndex();
  if (index >= 0 && index < static_cast<int>(dir_paths_.size()))
    NameEdit->SetText(dir_paths_[index]);
}

void TSelectDirDialog::DirListDblClick(TObject*) {
  const int index = DirList->ItemIndex();
  if (index >= 0 && index < static_cast<int>(dir_paths_.size())) OpenDirectory(dir_paths_[index]);
}

// A drive that cannot be read (no medium) leaves the dialog where it was.
void TSelectDirDialog::DriveListChange(TObject*) {
  const int index = DriveList->ItemIndex();
  // Any index outside the list, such as -1, falls through to restoring the current drive.
  if (index >= 0 && index < static_cast<int>(drive_letters_.size())) {
    const std::string root = std::string(1, drive_letters_[index]) + ":\\";
    if (platform::Files().DirExists(root)) {
      OpenDirectory(root);
      return;
    }
  }
  // Puts the selection back on the drive of the shown directory.
  SelectCurrentDrive();
}

void TSelectDirDialog::NetworkButtonClick(TObject*) {
  Dialogs().ConnectNetworkDrive();
  // The list is rebuilt because a connection may add a letter; indices can shift, so the selection
  // is looked up again.
  FillDrives();
  SelectCurrentDrive();
}

void TSelectDirDialog::OkButtonClick(TObject*) {
  const std::string typed = Trimmed(NameEdit->Text());
  // An empty field accepts the shown directory; any other text is resolved against it.
  const std::string dir = typed.empty() ? current_ : ExpandDirectory(typed, current_);
  // A missing directory needs a Yes; any other answer keeps the dialog open with the focus back in
  // the name field.
  if (!platform::Files().DirExists(dir) &&
      Dialogs().ShowMessage({"", GetStdText(StdText::DirNotExistCreate), DialogKind::Confirmation,
                             mbYes | mbNo}) != mrYes) {
    SetActiveControl(NameEdit);
    return;
  }
  chosen_ = dir;
  // A ModalResult other than mrNone ends ShowModal.
  SetModalResult(mrOk);
}

std::optional<std::string> SelectDirectoryDialog(const std::string& start) {
  // A local dialog, not made through Application().CreateForm, so it never becomes the main form
  // and is destroyed on return.
  TSelectDirDialog dialog;
  dialog.Start(start);
  // Any result but mrOk yields nullopt.
  if (dialog.ShowModal() != mrOk) return std::nullopt;
  return dialog.Chosen();
}

}  // namespace ui
