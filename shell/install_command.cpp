// The directory choice and the install command: the target is checked step by step, each
// failing step with its own message, before the install window opens.
#include <exception>

#include "engine/mainstu3.h"
#include "platform/dos_time.h"
#include "platform/file_system.h"
#include "platform/format.h"
#include "platform/text.h"
#include "shell/mainstu1.h"
#include "shell/mainstu4.h"
#include "shell/product_config.h"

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

void TInstF1::Button1Click(ui::TObject*) {
  std::string start = Edit1->Text();
  if (!platform::Files().DirExists(start)) start = ProductConfig.ProgramFilesDir;
  if (const auto chosen = ui::Dialogs().SelectDirectory(start)) Edit1->SetText(*chosen);
}

void TInstF1::Button4Click(ui::TObject*) {
  TProductConfig& c = ProductConfig;
  if (!c.PreviousVersionDir.empty() && platform::Files().DirExists(c.PreviousVersionDir)) {
    ShowBox(c.MsgUninstallPrevious, ui::DialogKind::Warning);
    return;
  }

  c.InstallDir = Edit1->Text();
  if (!c.InstallDir.empty() && c.InstallDir.back() == '\\') c.InstallDir.pop_back();
  // No directory at all: nothing can be created there.
  if (c.InstallDir.empty()) {
    ShowBox(platform::Format(c.MsgCannotCreateDir, {"", c.ProductNounGenitive}),
            ui::DialogKind::Error);
    return;
  }

  for (int32_t i = 0; i < c.BaseRequiredCount; ++i) {
    if (!platform::Files().FileExists(c.InstallDir + "\\" + c.BaseRequiredFiles[i])) {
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

  if (c.EnvironmentCount > 0 && c.OptSelectDialog && InstF4->ShowModal() != ui::mrOk) return;

  BuildExcludedDirs();
  ShowInstallWindow();
}

bool TInstF1::CanWriteDir(const std::string& dir) {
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
bool TInstF1::CheckOldComponents() {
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

void TInstF1::BuildExcludedDirs() {
  TProductConfig& c = ProductConfig;
  c.ExcludedDirs.emplace();
  const ui::TCheckListBox* list = InstF4->CheckListBox1;
  for (int i = 0; i < list->Count(); ++i) {
    if (!list->Checked(i)) c.ExcludedDirs->push_back(platform::AsciiUpper(c.Environments[i].Id));
  }
  for (int32_t k = 0; k < c.ExcludeCount; ++k) {
    bool names_environment = false;
    for (int32_t i = 0; i < c.EnvironmentCount && !names_environment; ++i) {
      names_environment = platform::CompareTextAscii(c.ExcludeDirs[k], c.Environments[i].Id) == 0;
    }
    if (!names_environment) c.ExcludedDirs->push_back(platform::AsciiUpper(c.ExcludeDirs[k]));
  }
}

void TInstF1::ShowInstallWindow() {
  InstF3->SetBounds(Left(), Top() + Height(), Width(), InstF3->Height());
  InstF3->ProgressBar1->SetBounds(5, InstF3->ProgressBar1->Top(), InstF3->Width() - 10,
                                  InstF3->ProgressBar1->Height());
  InstF3->Label1->SetCaption(ProductConfig.InstallCaption + ProductConfig.StatusReading);
  InstF3->ShowModal();
}
