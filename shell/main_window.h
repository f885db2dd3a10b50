// The main window: the startup pass, the directory choice, the install command, the keys
// and the exit question.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "config/product_config.h"
#include "engine/install_outcome.h"
#include "shell/launch_options.h"
#include "ui/forms.h"

struct InstallChoice;
class InstallView;
class RunLog;
class TextViewer;
class InstallWindow;
class EnvironmentWindow;

class MainWindow : public ui::TForm {
 public:
  // The command line's switches win over the options file; `log` (not owned) gets the
  // settled options and, through the install window, the run.
  explicit MainWindow(LaunchOptions options = {}, RunLog* log = nullptr);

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
  InstallWindow* install_window_ = nullptr;
  EnvironmentWindow* environment_window_ = nullptr;

  // What the startup pass settled; the install command hands a copy to the install run.
  ProductConfig config_;

  // How the installation ended, for the program's exit status.
  InstallOutcome Outcome() const;

  // The install command without a window: the checks' messages go to the dialog service in
  // force, the environments keep their preset ticks, and the run shows through `view`.
  void InstallUnattended(InstallView& view);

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
  // Caption, texts, height and ticks of the environment window from the configuration.
  void SetUpEnvironmentWindow();

 private:
  void StartupPass();
  // The Start Menu's Programs folder and the desktop: everyone's when elevated.
  void SetShortcutFolders();
  void SettleLanguage();
  void LogOptions();
  void SetMainWindowTexts();
  void PlaceDirectoryBox();
  bool PayloadPresent();
  void SetVersionLabel();
  void SetButtons();
  void CreateSecondaryWindows();
  bool CanWriteDir(const std::string& dir);
  bool CheckOldComponents();
  // The top-level payload folders not to install: unticked environments and the other
  // folders the options file names.
  std::vector<std::string> ExcludedDirs() const;
  void ShowInstallWindow(InstallChoice choice);

  LaunchOptions options_;
  RunLog* run_log_;
  InstallView* unattended_view_ = nullptr;
  // How the last install command ended when no install window ran: the run without a
  // window, or files a killed run left that could not go back.
  std::optional<InstallOutcome> command_outcome_;
};

// Looks for a Program Files folder on the drives C to Z when `dir` is empty.
void FindProgramFilesDir(std::string& dir);
// Reads the options file beside the installer (its path with the extension ".ini") into
// `config`, whose ProgramFilesDir is settled.
void ReadOptionsFile(ProductConfig& config, const std::string& installer_path);
// A DOS date as "dd.mm.yyyy"-style text, per the day, month and year fields of `pattern`;
// empty when the value is not a date.
std::string FormatDosDate(const std::string& pattern, uint32_t dos_date_time);
