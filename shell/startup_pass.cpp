// The main window's creation: everything the program works from, settled in one pass.
#include <algorithm>
#include <exception>

#include "config/bilingual.h"
#include "language/language_choice.h"
#include "platform/dos_time.h"
#include "platform/file_name.h"
#include "platform/file_system.h"
#include "platform/format.h"
#include "platform/registry.h"
#include "platform/system_folders.h"
#include "platform/text.h"
#include "records/run_log.h"
#include "shell/environment_window.h"
#include "shell/install_window.h"
#include "shell/main_window.h"
#include "shell/text_viewer.h"

namespace {

constexpr char kCurrentVersionKey[] = "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
constexpr ui::TColor kTitleBlue = ui::Rgb(0, 0, 192);

std::string WithoutTrailingBackslash(std::string path) {
  if (!path.empty() && path.back() == '\\') path.pop_back();
  return path;
}

// Empty when the key or the value is missing, which lets FindProgramFilesDir search the drives.
std::string ProgramFilesFromRegistry() {
  if (!platform::Reg().MachineKeyExists(kCurrentVersionKey)) return "";
  return platform::Reg().ReadMachineString(kCurrentVersionKey, "ProgramFilesDir").value_or("");
}

// The first drive from C to Z whose root exists, as "X:" without a backslash; empty when there is
// none.
std::string FirstExistingDrive() {
  for (char drive = 'C'; drive <= 'Z'; ++drive) {
    std::string root = std::string(1, drive) + ":";
    if (platform::Files().DirExists(root + "\\")) return root;
  }
  return "";
}

// Replaces only the first occurrence of token.
std::string Replace(std::string text, std::string_view token, std::string_view value) {
  const size_t at = text.find(token);
  if (at != std::string::npos) text.replace(at, token.size(), value);
  return text;
}

}  // namespace

// The date sits in the high 16 bits: the day in bits 16 to 20, the month in 21 to 24 and the years
// since 1980 in 25 to 31. For example 0x5A6E0000 gives day 14, month 3 and year 2025, so
// "dd.mm.yyyy" becomes "14.03.2025".
std::string FormatDosDate(const std::string& pattern, uint32_t dos_date_time) {
  // A value that the platform does not accept as a time gives empty text.
  if (!platform::DosToUnixTime(dos_date_time)) return "";
  const unsigned day = (dos_date_time >> 16) & 0x1F;
  const unsigned month = (dos_date_time >> 21) & 0x0F;
  const unsigned year = ((dos_date_time >> 25) & 0x7F) + 1980;
  const auto two = [](unsigned v) {
    return std::string(1, char('0' + v / 10)) + char('0' + v % 10);
  };
  std::string text = Replace(pattern, "yyyy", std::to_string(year));
  text = Replace(text, "mm", two(month));
  return Replace(text, "dd", two(day));
}

// Any exception from the startup pass is shown with its message; then the window is minimized and
// the application is told to end.
void MainWindow::OnFormCreate(ui::TObject*) {
  try {
    StartupPass();
  } catch (const std::exception& failure) {
    // Nothing after a broken startup can be trusted: say why and end.
    ui::Dialogs().ShowMessage({"", failure.what(), ui::DialogKind::Error, ui::mbOK});
    SetWindowState(ui::TWindowState::wsMinimized);
    ui::Application().Terminate();
  }
}

// Order matters here. ProgramFilesDir is settled before the options file, whose InstallDir may use
// it. The language is settled before any text is picked, and SourceDir and DataFileName before the
// payload check.
void MainWindow::StartupPass() {
  ProductConfig& c = config_;
  const std::string exe = ui::Application().ExeName();
  c.SourceDir = WithoutTrailingBackslash(platform::ExtractFileDir(exe));

  // Three fallbacks in turn: the registry, then a search of the drives for a Program Files folder,
  // then the first drive root that exists.
  c.ProgramFilesDir = ProgramFilesFromRegistry();
  FindProgramFilesDir(c.ProgramFilesDir);
  if (c.ProgramFilesDir.empty()) c.ProgramFilesDir = FirstExistingDrive();

  ReadOptionsFile(c, exe);

  c.SystemDir = platform::Folders().SystemDirectory();
  SetShortcutFolders();

  // PayloadPresent checks volumes 1 to VolumeCount, so the count starts at one.
  c.VolumeCount = 1;
  for (ui::TLabel* label : {title_label_, subtitle_label_, copyright_label_, version_label_}) {
    label->Font().color = kTitleBlue;
    label->FontChanged();
  }
  c.FileExts.clear();

  SettleLanguage();
  c.SetupParams = "-l" + Language();

  const Bilingual pick(Language());
  PickCatalogueTexts(c, pick);
  SetMainWindowTexts();
  SetProductIdentity(c, pick);
  // The default target, for example C:\Program Files\QV4; the options file and the command line
  // may replace it below.
  directory_edit_->SetText(c.ProgramFilesDir + "\\QV4");
  PickComposedTexts(c, pick);
  SetProductTables(c, pick);
  // Measures the prompt label as captioned, so it comes after SetMainWindowTexts.
  PlaceDirectoryBox();

  // The installer's own file name with .dat, so setup.exe gives setup.dat, looked for in
  // SourceDir.
  c.DataFileName = platform::ChangeFileExt(platform::ExtractFileName(exe), ".dat");
  // A missing payload has already ended the application, so no secondary window is created.
  if (!PayloadPresent()) return;

  title_shadow_label_->SetCaption(title_label_->Caption());
  SetVersionLabel();
  SetButtons();
  CreateSecondaryWindows();
  // The last setting wins: the options file's InstallDir overrides the default, and the command
  // line's install_dir overrides both.
  if (!c.IniInstallDir.empty()) directory_edit_->SetText(c.IniInstallDir);
  if (options_.install_dir) directory_edit_->SetText(*options_.install_dir);
  LogOptions();
}

// Common folders are tried only for an elevated run that is not limited to the current user. Each
// folder that yields nothing falls back on its own to the user's folder, and a folder still
// missing is stored empty.
void MainWindow::SetShortcutFolders() {
  ProductConfig& c = config_;
  platform::SystemFolders& folders = platform::Folders();
  const uintptr_t owner = HandleNeeded();
  const auto folder = [&](int csidl) { return folders.SpecialFolder(csidl, owner); };
  // An elevated installation is a machine-wide one: its shortcuts are for every account.
  const bool everyone = !options_.current_user && folders.RunsElevated();
  std::optional<std::string> programs, desktop;
  if (everyone) {
    programs = folder(platform::kCsidlCommonPrograms);
    desktop = folder(platform::kCsidlCommonDesktopDirectory);
  }
  if (!programs) programs = folder(platform::kCsidlPrograms);
  if (!desktop) desktop = folder(platform::kCsidlDesktopDirectory);
  c.ProgramsMenuDir = programs.value_or("");
  c.DesktopDir = desktop.value_or("");
}

// The command line's language wins; without it a run without windows takes the system's
// language without asking.
void MainWindow::SettleLanguage() {
  if (!options_.language.empty()) {
    SetLanguage(options_.language);
  } else if (SystemLanguage() == "ru") {
    SetLanguage(options_.silent ? "ru" : ChooseLanguage());
  } else {
    SetLanguage("en");
  }
}

// Writes nothing without a run log. The excluded folders each follow a space, as in "excluded
// folders: a b", or the line ends in "none" when there are none.
void MainWindow::LogOptions() {
  if (run_log_ == nullptr) return;
  const ProductConfig& c = config_;
  const auto yes_no = [](bool value) { return std::string(value ? "yes" : "no"); };
  run_log_->Line("target: " + directory_edit_->Text());
  run_log_->Line("language: " + Language());
  run_log_->Line("Start Menu: " + c.ProgramsMenuDir + "; desktop: " + c.DesktopDir);
  std::string excluded;
  for (const std::string& dir : c.ExcludeDirs) excluded += " " + dir;
  run_log_->Line("options: AutoRun " + yes_no(c.OptAutoRun) + ", FinalMessage " +
                 yes_no(c.OptFinalMessage) + ", StartMenu " + yes_no(c.OptStartMenu) +
                 ", Desktop " + yes_no(c.OptDesktop) +
                 ", excluded folders:" + (excluded.empty() ? " none" : excluded));
}

void MainWindow::SetMainWindowTexts() {
  ui::Application().SetTitle("RIrovERO Install");
  SetCaption(PickText("QV4forOOP Install - Программа установки", "QV4forOOP Install"));
  title_label_->SetCaption("Quillvane for OOP");
  subtitle_label_->SetCaption(
      PickText("Электронный задачник по паттернам проектирования",
               "Electronic book of training tasks on object-oriented design "
               "patterns"));
  copyright_label_->SetCaption(
      PickText("© Авторы задачника RI rov ERO", "© The RI rov ERO authors"));
  directory_prompt_label_->SetCaption(
      PickText("Задачник будет установлен в следующем каталоге:",
               "Select the directory where you would like RI rov ERO to be "
               "installed:"));
}

// The box starts 20 pixels after its prompt and keeps its right edge.
void MainWindow::PlaceDirectoryBox() {
  const int right = directory_edit_->Left() + directory_edit_->Width();
  // For example, an edit at 336 with width 234 ends at 570, and a prompt at 22 with width 280 puts
  // the box at 322 with width 248.
  const int left = directory_prompt_label_->Left() + directory_prompt_label_->Width() + 20;
  directory_edit_->SetBounds(left, directory_edit_->Top(), right - left, directory_edit_->Height());
}

// Each volume's name is DataFileName plus VolumeSuffix(i). The first missing one is named in an
// error, and then the window is minimized and the application is told to end.
bool MainWindow::PayloadPresent() {
  const ProductConfig& c = config_;
  for (int32_t i = 1; i <= c.VolumeCount; ++i) {
    const std::string name = c.DataFileName + VolumeSuffix(i);
    if (platform::Files().FileExists(c.SourceDir + "\\" + name)) continue;
    ui::Dialogs().ShowMessage(
        {"", platform::Format(c.MsgDataFileMissing, {name, c.ProductNounGenitive, c.ProductName}),
         ui::DialogKind::Error, ui::mbOK});
    SetWindowState(ui::TWindowState::wsMinimized);
    ui::Application().Terminate();
    return false;
  }
  return true;
}

void MainWindow::SetVersionLabel() {
  const ProductConfig& c = config_;
  const auto stamp = platform::Files().DosDateTime(c.SourceDir + "\\" + c.DataFileName);
  // No stamp, or one that is not a date, leaves the version caption empty rather than showing a
  // version without its date.
  const std::string date = stamp ? FormatDosDate(c.FmtBuildDate, *stamp) : "";
  version_label_->SetCaption(
      date.empty() ? "" : platform::Format(c.FmtVersion, {c.ProductVersion, date}));
}

void MainWindow::SetButtons() {
  const ProductConfig& c = config_;
  browse_button_->SetCaption(c.CaptionBrowse);
  about_button_->SetCaption(platform::Format(c.FmtAboutCaption, {c.ProductNounGenitive}));
  license_button_->SetCaption(c.CaptionLicense);
  install_button_->SetCaption(c.CaptionInstall);
  exit_button_->SetCaption(c.CaptionExit);
  config_.InstallCaption = platform::Format(c.FmtInstallCaption, {c.ProductName});
  // A missing readme hides About and moves the licence button into its place, so no gap shows; a
  // missing licence only hides its own button.
  if (!platform::Files().FileExists(c.SourceDir + "\\" + c.ReadmeFileName)) {
    about_button_->SetVisible(false);
    license_button_->SetLeft(about_button_->Left());
  }
  if (!platform::Files().FileExists(c.SourceDir + "\\" + c.LicenseFileName)) {
    license_button_->SetVisible(false);
  }
}

void MainWindow::CreateSecondaryWindows() {
  text_viewer_ = ui::Application().CreateForm<TextViewer>(config_);
  install_window_ = ui::Application().CreateForm<InstallWindow>();
  environment_window_ = ui::Application().CreateForm<EnvironmentWindow>();
  // Runs after the environment window exists, since it fills that window.
  SetUpEnvironmentWindow();
}

void MainWindow::SetUpEnvironmentWindow() {
  const ProductConfig& c = config_;
  EnvironmentWindow& window = *environment_window_;
  // With the environments locked, the list's tick handlers are cleared before any item is added.
  if (c.EnvironmentLocked) window.environment_list_->OnClickCheck.Clear();
  if (c.EnvironmentCount > 0) {
    window.SetCaption(c.EnvironmentsTitle);
    window.cancel_button_->SetCaption(c.CaptionCancel);
    window.prompt_text_->SetCaption(c.EnvironmentsPrompt);
    window.SetClientHeight(window.button_panel_->Height() + window.prompt_text_->Height() +
                           c.EnvironmentExtraHeight);
  }
  ui::TCheckListBox* list = window.environment_list_;
  const auto environments = InForce(c.Environments, c.EnvironmentCount);
  for (const TEnvironment& environment : environments) list->AddItem(environment.Caption);
  // Every environment starts ticked unless its Id equals an ExcludeDirs entry, ignoring ASCII
  // case; Id "abc" is unticked by an entry "ABC".
  for (size_t i = 0; i < environments.size(); ++i) {
    const bool excluded =
        std::any_of(c.ExcludeDirs.begin(), c.ExcludeDirs.end(), [&](const std::string& dir) {
          return platform::CompareTextAscii(environments[i].Id, dir) == 0;
        });
    list->SetChecked(static_cast<int>(i), !excluded);
  }
}
