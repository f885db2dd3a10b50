// The directory choice and the install command: the target is checked step by step, each
// failing step with its own message, before the install window opens.
#include <algorithm>
#include <exception>

#include "engine/install_run.h"
#include "engine/placeholders.h"
#include "platform/dos_time.h"
#include "platform/file_system.h"
#include "platform/format.h"
#include "platform/text.h"
#include "shell/environment_window.h"
#include "shell/install_window.h"
#include "shell/main_window.h"
#include "uninstaller/killed_removal.h"

namespace {

constexpr char kWriteTestFile[] = "$$tfile$.tmp";
constexpr char kSharedComponent[] = "qv4.dll";
constexpr unsigned kLastOldYear = 2005;

void ShowBox(const std::string& text, ui::DialogKind kind) {
  ui::Dialogs().ShowMessage({"", text, kind, ui::mbOK});
}

}  // namespace

void MainWindow::OnBrowseClick(ui::TObject*) {
  std::string start = directory_edit_->Text();
  if (!platform::Files().DirExists(start)) start = config_.ProgramFilesDir;
  if (const auto chosen = ui::Dialogs().SelectDirectory(start)) directory_edit_->SetText(*chosen);
}

void MainWindow::OnInstallClick(ui::TObject*) {
  const ProductConfig& c = config_;
  command_outcome_.reset();
  if (!c.PreviousVersionDir.empty() && platform::Files().DirExists(c.PreviousVersionDir)) {
    ShowBox(c.MsgUninstallPrevious, ui::DialogKind::Warning);
    return;
  }

  std::string install_dir = directory_edit_->Text();
  if (!install_dir.empty() && install_dir.back() == '\\') install_dir.pop_back();
  // No directory at all: nothing can be created there.
  if (install_dir.empty()) {
    ShowBox(platform::Format(c.MsgCannotCreateDir, {"", c.ProductNounGenitive}),
            ui::DialogKind::Error);
    return;
  }

  // One installation or removal at a time on the machine: a journal found is then a killed
  // run's, never that of a run going on. Held until the run has ended.
  const auto machine_lock = platform::Files().TakeMachineLock(kInstallOrRemovalLock);
  if (!machine_lock) {
    ShowBox(c.MsgAnotherRun, ui::DialogKind::Error);
    command_outcome_ = InstallOutcome::NotInstalled;
    return;
  }
  // A removal that was killed is finished first, as rmvlogex run again would: this run then
  // installs onto the base product, not over an add-on half removed.
  const std::string log_path = platform::Files().CanonicalPath(LogPathOf(c, install_dir));
  if (const auto removal = FinishKilledRemoval(log_path);
      removal && platform::Files().Attributes(NamedLikeTheLog(log_path, ".run"))) {
    std::vector<std::string> left = removal->not_deleted;
    left.insert(left.end(), removal->not_restored.begin(), removal->not_restored.end());
    if (left.empty()) left.push_back(NamedLikeTheLog(log_path, ".run"));
    ShowBox(NotPutBackMessage(c, left), ui::DialogKind::Error);
    command_outcome_ = InstallOutcome::NotPutBack;
    return;
  }
  // A run that was killed may have moved the base product's files aside: first they go back.
  if (const auto left = PutBackKilledRun(c, install_dir); !left.empty()) {
    ShowBox(NotPutBackMessage(c, left), ui::DialogKind::Error);
    command_outcome_ = InstallOutcome::NotPutBack;
    return;
  }

  const std::string in_dir = install_dir + "\\";
  for (const std::string& name : c.BaseRequiredFiles) {
    if (!platform::Files().FileExists(in_dir + name)) {
      ShowBox(SubstInstallDir(c.MsgBaseRequired, install_dir), ui::DialogKind::Error);
      return;
    }
  }

  if (!platform::Files().DirExists(install_dir)) platform::ForceDirectories(install_dir);
  if (!platform::Files().DirExists(install_dir)) {
    ShowBox(platform::Format(c.MsgCannotCreateDir, {install_dir, c.ProductNounGenitive}),
            ui::DialogKind::Error);
    return;
  }
  if (!CanWriteDir(install_dir)) {
    ShowBox(platform::Format(c.MsgDirReadOnly, {install_dir, c.ProductNounGenitive}),
            ui::DialogKind::Error);
    return;
  }
  if (!CheckOldComponents()) return;

  if (c.EnvironmentCount > 0 && c.OptSelectDialog && unattended_view_ == nullptr &&
      environment_window_->ShowModal() != ui::mrOk) {
    return;
  }

  ShowInstallWindow({install_dir, ExcludedDirs()});
}

void MainWindow::InstallUnattended(InstallView& view) {
  unattended_view_ = &view;
  OnInstallClick(install_button_);
  unattended_view_ = nullptr;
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
  const ProductConfig& c = config_;
  const std::string dll = c.SystemDir + "\\" + kSharedComponent;
  if (!platform::Files().FileExists(dll)) return true;
  const auto stamp = platform::Files().DosDateTime(dll);
  if (!stamp || !platform::DosToUnixTime(*stamp)) return true;
  const unsigned year = ((*stamp >> 25) & 0x7F) + 1980;
  if (year > kLastOldYear) return true;
  return ui::Dialogs().ShowMessage(
             {"", c.MsgOldComponents, ui::DialogKind::Warning, ui::mbYes | ui::mbNo}) == ui::mrYes;
}

// A folder named by the options file that is an environment only presets that environment's
// tick; the user's tick decides.
std::vector<std::string> MainWindow::ExcludedDirs() const {
  const ProductConfig& c = config_;
  std::vector<std::string> excluded;
  const auto environments = InForce(c.Environments, c.EnvironmentCount);
  const ui::TCheckListBox* list = environment_window_->environment_list_;
  for (size_t i = 0; i < environments.size() && static_cast<int>(i) < list->Count(); ++i) {
    if (!list->Checked(static_cast<int>(i))) {
      excluded.push_back(platform::AsciiUpper(environments[i].Id));
    }
  }
  for (const std::string& dir : c.ExcludeDirs) {
    const bool names_environment = std::any_of(
        environments.begin(), environments.end(),
        [&](const TEnvironment& e) { return platform::CompareTextAscii(dir, e.Id) == 0; });
    if (!names_environment) excluded.push_back(platform::AsciiUpper(dir));
  }
  return excluded;
}

void MainWindow::ShowInstallWindow(InstallChoice choice) {
  if (unattended_view_ != nullptr) {
    InstallRun run(config_, std::move(choice), ui::Application().ExeName(), *unattended_view_);
    command_outcome_ = run.Execute();
    return;
  }
  InstallWindow& window = *install_window_;
  window.Prepare(config_, std::move(choice), run_log_);
  window.SetBounds(Left(), Top() + Height(), Width(), window.Height());
  window.progress_bar_->SetBounds(5, window.progress_bar_->Top(), window.Width() - 10,
                                  window.progress_bar_->Height());
  window.status_label_->SetCaption(config_.InstallCaption + config_.StatusReading);
  window.ShowModal();
}
