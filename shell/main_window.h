// The main window: the startup pass, the directory choice, the install command, the keys
// and the exit question.
#pragma once

#include <cstdint>
#include <string>

#include "ui/forms.h"

class TextViewer;
class TInstF3;
class EnvironmentWindow;

class MainWindow : public ui::TForm {
 public:
  MainWindow();

  ui::TLabel* title_shadow_label_;  // behind title_label_, two pixels right, one down
  ui::TLabel* title_label_;
  ui::TLabel* subtitle_label_;
  ui::TLabel* copyright_label_;
  ui::TLabel* version_label_;
  ui::TBevel* header_bevel_;
  ui::TLabel* directory_prompt_label_;
  ui::TEdit* directory_edit_;
  ui::TButton* browse_button_;
  ui::TBevel* buttons_bevel_;
  ui::TButton* about_button_;    // the readme
  ui::TButton* license_button_;  // the licence
  ui::TButton* install_button_;
  ui::TButton* exit_button_;
  ui::TTimer auto_run_timer_;

  // The secondary windows, made by the startup pass; null when it ended early.
  TextViewer* text_viewer_ = nullptr;
  TInstF3* install_window_ = nullptr;
  EnvironmentWindow* environment_window_ = nullptr;

  void OnFormCreate(ui::TObject* sender);
  void OnFormShow(ui::TObject* sender);
  void OnAutoRunTimer(ui::TObject* sender);
  void OnBrowseClick(ui::TObject* sender);
  void OnAboutClick(ui::TObject* sender);
  void OnLicenseClick(ui::TObject* sender);
  void OnInstallClick(ui::TObject* sender);
  void OnExitClick(ui::TObject* sender);
  void OnFormKeyPress(ui::TObject* sender, char& key);
  void OnFormKeyDown(ui::TObject* sender, uint16_t& key);
  void OnFormCloseQuery(ui::TObject* sender, bool& can_close);
  void OnFormClose(ui::TObject* sender, ui::TCloseAction& action);
  // Caption, texts, height and ticks of the environment window from ProductConfig.
  void SetUpEnvironmentWindow();

 private:
  void StartupPass();
  void SetMainWindowTexts();
  void PlaceDirectoryBox();
  bool PayloadPresent();
  void SetVersionLabel();
  void SetButtons();
  void CreateSecondaryWindows();
  bool CanWriteDir(const std::string& dir);
  bool CheckOldComponents();
  void BuildExcludedDirs();
  void ShowInstallWindow();
};

// Looks for a Program Files folder on the drives C to Z when `dir` is empty.
void FindProgramFilesDir(std::string& dir);
// Reads the options file beside the installer into ProductConfig.
void ReadOptionsFile();
// A DOS date as "dd.mm.yyyy"-style text, per the day, month and year fields of `pattern`;
// empty when the value is not a date.
std::string FormatDosDate(const std::string& pattern, uint32_t dos_date_time);
