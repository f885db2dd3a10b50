// The classic directory-selection dialog: a directory-name field, the drive list, the
// directory tree of the current directory, its files, a network button, OK and Cancel.
// A typed directory that does not exist is accepted after a Yes to the question whether
// to create it (it is not created here). Its texts come from the table of standard texts.
//
//   if (auto dir = ui::SelectDirectoryDialog("C:\\Program Files")) ...  // nullopt: cancelled
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ui/forms.h"

namespace ui {

class TSelectDirDialog : public TForm {
 public:
  TSelectDirDialog();

  // Opens `dir`, or the current directory when `dir` is not an existing directory.
  void Start(const std::string& dir);
  // The directory whose tree and files are shown.
  const std::string& CurrentDirectory() const { return current_; }
  // What OK accepted.
  const std::string& Chosen() const { return chosen_; }

  TLabel* NameLabel;
  TEdit* NameEdit;
  TLabel* DirectoriesLabel;
  TLabel* PathLabel;
  TListBox* DirList;
  TLabel* FilesLabel;
  TListBox* FileList;
  TLabel* DrivesLabel;
  TComboBox* DriveList;
  TButton* OkButton;
  TButton* CancelButton;
  TButton* NetworkButton;

  void DirListClick(TObject* sender);
  void DirListDblClick(TObject* sender);
  void DriveListChange(TObject* sender);
  void NetworkButtonClick(TObject* sender);
  void OkButtonClick(TObject* sender);

 private:
  void OpenDirectory(const std::string& dir);
  void FillDirectories();
  void FillFiles();
  void FillDrives();
  void SelectCurrentDrive();

  std::string current_;
  std::string chosen_;
  std::vector<std::string> dir_paths_;  // the full path of each DirList item
  std::vector<char> drive_letters_;     // the letter of each DriveList item
};

std::optional<std::string> SelectDirectoryDialog(const std::string& start);

// `typed` as a full path: "/" counts as "\", relative names start at `current`, "." and ".."
// are resolved, and no backslash ends it except a drive root's ("C:\").
std::string ExpandDirectory(const std::string& typed, const std::string& current);

}  // namespace ui
