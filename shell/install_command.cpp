// The directory choice and the install command: the target is checked step by step, each
// failing step with its own message, before the install window opens.
#include <algorithm>
#include <exception>

#include "config/product_config.h"
#include "engine/mainstu3.h"
#include "platform/dos_time.h"
#include "platform/file_system.h"
#include "platform/format.h"
#include "platform/text.h"
#include "shell/environment_window.h"
#include "shell/main_window.h"

namespace {

constexpr char kWriteTestFile[] = "$$tfile$.tmp";
constexpr char kSharedComponent[] = "qv4.dll";
constexpr unsigned kLastOldYear = 2005;
constexpr std::string_view kInstallDirMacro = "%INSTALLDIR%";

void ShowBox(const std::string& text, ui::DialogKind kind) {
  ui::Dialogs().ShowMessage({"", text, kind, ui::mbOK});
}

// Every "%INSTALLDIR%", in any letter case.
std::string WithInstallDir(std::string text, const std::string& dir) {
  for (size_t at = 0;
       (at = platform::AsciiUpper(text).find(kInstallDirMacro, at)) != std::string::npos;
       at += dir.size()) {
    text.replace(at, kInstallDirMacro.size(), dir);
  }
  return text;
}

}  // namespace

void MainWindow::OnBrowseClick(ui::TObject*) {
  std::string start = directory_edit_->Text();
  if (!platform::Files().DirExists(start)) start = ProductConfig.ProgramFilesDir;
  if (const auto chosen = ui::Dialogs().SelectDirectory(start)) directory_edit_->SetText(*chosen);
}

void MainWindow::OnInstallClick(ui::TObject*) {
  TProductConfig& c = ProductConfig;
  if (!c.PreviousVersionDir.empty() && platform::Files().DirExists(c.PreviousVersionDir)) {
    ShowBox(c.MsgUninstallPrevious, ui::DialogKind::Warning);
    return;
  }

  c.InstallDir = directory_edit_->Text();
  if (!c.InstallDir.empty() && c.InstallDir.back() == '\\') c.InstallDir.pop_back();
  // No directory at all: nothing can be created there.
  if (c.InstallDir.empty()) {
    ShowBox(platform::Format(c.MsgCannotCreateDir, {"", c.ProductNounGenitive}),
            ui::DialogKind::Error);
    return;
  }

  for (const std::string& name : c.BaseRequiredFiles) {
    if (!platform::Files().FileExists(c.InstallDir + "\\" + name)) {
      ShowBox(WithInstallDir(c.MsgBaseRequired, c.InstallDir), ui::DialogKind::Error);
      return;
    }
  }

  if (!platform::Files().DirExists(c.InstallDir)) platform::ForceDirectories(c.InstallDir);
  if (!platform::Files().DirExists(c.InstallDir)) {
    ShowBox(platform::Format(c.MsgCannotCreateDir, {c.InstallDir, c.ProductNounGenitive}),
            ui::DialogKind::Error);
    return;
  }
  if (!CanWriteDir(c.InstallDir)) {
    ShowBox(platform::Format(c.MsgDirReadOnly, {c.InstallDir, c.ProductNounGenitive}),
            ui::DialogKind::Error);
    return;
  }
  if (!CheckOldComponents()) return;

  if (c.EnvironmentCount > 0 && c.OptSelectDialog && environment_window_->ShowModal() != ui::mrOk)
    return;

  BuildExcludedDirs();
  ShowInstallWindow();
}

bool MainWindow::CanWriteDir(const std::string& dir) {
  const std::string probe = dir + "\\" + kWriteTestFile;
  try {
    platform::Files().Open(probe, platform::FileMode::Create);
  } catch (const std::exception&) {
    return false;
  }
  platform::Files().Erase(probe);
  return true;
}

// Old shared components may break an old host environment: the user decides. A date that
// cannot be converted is no evidence of age.
bool MainWindow::CheckOldComponents() {
  const TProductConfig& c = ProductConfig;
  const std::string dll = c.SystemDir + "\\" + kSharedComponent;
  if (!platform::Files().FileExists(dll)) return true;
  const auto stamp = platform::Files().DosDateTime(dll);
  if (!stamp || !platform::DosToUnixTime(*stamp)) return true;
  const unsigned year = ((*stamp >> 25) & 0x7F) + 1980;
  if (year > kLastOldYear) return true;
  return ui::Dialogs().ShowMessage(
             {"", c.MsgOldComponents, ui::DialogKind::Warning, ui::mbYes | ui::mbNo}) == ui::mrYes;
}

void MainWindow::BuildExcludedDirs() {
  TProductConfig& c = ProductConfig;
  c.ExcludedDirs.emplace();
  const auto environments = InForce(c.Environments, c.EnvironmentCount);
  const ui::TCheckListBox* list = environment_window_->environment_list_;
  for (size_t i = 0; i < environments.size() && static_cast<int>(i) < list->Count(); ++i) {
    if (!list->Checked(static_cast<int>(i))) {
      c.ExcludedDirs->push_back(platform::AsciiUpper(environments[i].Id));
    }
  }
  for (const std::string& dir : c.ExcludeDirs) {
    const bool names_environment = std::any_of(
        environments.begin(), environments.end(),
        [&](const TEnvironment& e) { return platform::CompareTextAscii(dir, e.Id) == 0; });
    if (!names_environment) c.ExcludedDirs->push_back(platform::AsciiUpper(dir));
  }
}

void MainWindow::ShowInstallWindow() {
  TInstF3& window = *install_window_;
  window.SetBounds(Left(), Top() + Height(), Width(), window.Height());
  window.ProgressBar1->SetBounds(5, window.ProgressBar1->Top(), window.Width() - 10,
                                 window.ProgressBar1->Height());
  window.Label1->SetCaption(ProductConfig.InstallCaption + ProductConfig.StatusReading);
  window.ShowModal();
}
