// The main window: the startup pass, the directory choice, the install command, the
// keys and the exit question.
#pragma once

#include <string>

#include "ui/forms.h"

class TInstF1 : public ui::TForm {
 public:
  TInstF1();

  ui::TLabel* Label2;  // the title's shadow, behind Label1
  ui::TLabel* Label1;
  ui::TLabel* Label3;
  ui::TLabel* Label4;
  ui::TLabel* Label6;
  ui::TBevel* Bevel1;
  ui::TLabel* Label5;
  ui::TEdit* Edit1;
  ui::TButton* Button1;
  ui::TBevel* Bevel2;
  ui::TButton* Button2;
  ui::TButton* Button3;
  ui::TButton* Button4;
  ui::TButton* Button5;
  ui::TTimer Timer1;

  void FormCreate(ui::TObject* sender);
  void FormShow(ui::TObject* sender);
  void Timer1Timer(ui::TObject* sender);
  void Button1Click(ui::TObject* sender);
  void Button2Click(ui::TObject* sender);
  void Button4Click(ui::TObject* sender);
  void Button5Click(ui::TObject* sender);
  void FormKeyPress(ui::TObject* sender, char& key);
  void FormKeyDown(ui::TObject* sender, uint16_t& key);
  void FormCloseQuery(ui::TObject* sender, bool& can_close);
  void FormClose(ui::TObject* sender, ui::TCloseAction& action);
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
