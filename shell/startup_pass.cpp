// The main window's creation: everything the program works from, settled in one pass.
#include <exception>

#include "engine/mainstu3.h"
#include "language/SelectLangU.h"
#include "platform/dos_time.h"
#include "platform/file_name.h"
#include "platform/file_system.h"
#include "platform/format.h"
#include "platform/registry.h"
#include "platform/system_folders.h"
#include "platform/text.h"
#include "shell/mainstu1.h"
#include "shell/mainstu2.h"
#include "shell/mainstu4.h"
#include "shell/product_config.h"
#include "shell/reader_dialogs.h"

namespace {

constexpr char kCurrentVersionKey[] = "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
constexpr ui::TColor kTitleBlue = ui::Rgb(0, 0, 192);

std::string WithoutTrailingBackslash(std::string path) {
  if (!path.empty() && path.back() == '\\') path.pop_back();
  return path;
}

std::string ProgramFilesFromRegistry() {
  if (!platform::Reg().MachineKeyExists(kCurrentVersionKey)) return "";
  return platform::Reg().ReadMachineString(kCurrentVersionKey, "ProgramFilesDir").value_or("");
}

std::string FirstExistingDrive() {
  for (char drive = 'C'; drive <= 'Z'; ++drive) {
    const std::string root = std::string(1, drive) + ":";
    if (platform::Files().DirExists(root + "\\")) return root;
  }
  return "";
}

std::string Replace(std::string text, std::string_view token, std::string_view value) {
  const size_t at = text.find(token);
  if (at != std::string::npos) text.replace(at, token.size(), value);
  return text;
}

}  // namespace

std::string FormatDosDate(const std::string& pattern, uint32_t dos_date_time) {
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

void TInstF1::FormCreate(ui::TObject*) {
  try {
    StartupPass();
  } catch (const std::exception& failure) {
    // Nothing after a broken startup can be trusted: say why and end.
    ui::Dialogs().ShowMessage({"", failure.what(), ui::DialogKind::Error, ui::mbOK});
    SetWindowState(ui::TWindowState::wsMinimized);
    ui::Application().Terminate();
  }
}

void TInstF1::StartupPass() {
  TProductConfig& c = ProductConfig;
  const std::string exe = ui::Application().ExeName();
  c.SourceDir = WithoutTrailingBackslash(platform::ExtractFileDir(exe));

  c.ProgramFilesDir = ProgramFilesFromRegistry();
  FindProgramFilesDir(c.ProgramFilesDir);
  if (c.ProgramFilesDir.empty()) c.ProgramFilesDir = FirstExistingDrive();

  ReadOptionsFile();

  c.SystemDir = platform::Folders().SystemDirectory();
  const uintptr_t owner = HandleNeeded();
  c.ProgramsMenuDir =
      platform::Folders().SpecialFolder(platform::kCsidlPrograms, owner).value_or("");
  c.DesktopDir =
      platform::Folders().SpecialFolder(platform::kCsidlDesktopDirectory, owner).value_or("");

  c.VolumeCount = 1;
  for (ui::TLabel* label : {Label1, Label3, Label4, Label6}) {
    label->Font().color = kTitleBlue;
    label->FontChanged();
  }
  c.FileExtCount = 0;

  if (SystemLanguage() == "ru") {
    SetLanguage(ChooseLanguage());
  } else {
    SetLanguage("en");
  }
  c.SetupParams = "-l" + Language();

  PickCatalogueTexts(c);
  SetMainWindowTexts();
  SetProductIdentity(c);
  Edit1->SetText(c.ProgramFilesDir + "\\QV4");
  PickComposedTexts(c);
  SetProductTables(c);
  PlaceDirectoryBox();

  c.DataFileName = platform::ChangeFileExt(platform::ExtractFileName(exe), ".dat");
  if (!PayloadPresent()) return;

  Label2->SetCaption(Label1->Caption());
  SetVersionLabel();
  SetButtons();
  CreateSecondaryWindows();
  if (!c.IniInstallDir.empty()) Edit1->SetText(c.IniInstallDir);
}

void TInstF1::SetMainWindowTexts() {
  ui::Application().SetTitle("RIrovERO Install");
  SetCaption(PickUtf8("QV4forOOP Install - Программа установки", "QV4forOOP Install"));
  Label1->SetCaption("Quillvane for OOP");
  Label3->SetCaption(PickUtf8("Электронный задачник по паттернам проектирования",
                              "Electronic book of training tasks on object-oriented design "
                              "patterns"));
  Label4->SetCaption(PickText(platform::Utf8ToCp1251("© Авторы задачника RI rov ERO"),
                              platform::Utf8ToCp1251("© The RI rov ERO authors")));
  Label5->SetCaption(PickUtf8("Задачник будет установлен в следующем каталоге:",
                              "Select the directory where you would like RI rov ERO to be "
                              "installed:"));
}

// The box starts 20 pixels after its prompt and keeps its right edge.
void TInstF1::PlaceDirectoryBox() {
  const int right = Edit1->Left() + Edit1->Width();
  const int left = Label5->Left() + Label5->Width() + 20;
  Edit1->SetBounds(left, Edit1->Top(), right - left, Edit1->Height());
}

bool TInstF1::PayloadPresent() {
  const TProductConfig& c = ProductConfig;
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

void TInstF1::SetVersionLabel() {
  const TProductConfig& c = ProductConfig;
  const auto stamp = platform::Files().DosDateTime(c.SourceDir + "\\" + c.DataFileName);
  const std::string date = stamp ? FormatDosDate(c.FmtBuildDate, *stamp) : "";
  Label6->SetCaption(date.empty() ? "" : platform::Format(c.FmtVersion, {c.ProductVersion, date}));
}

void TInstF1::SetButtons() {
  const TProductConfig& c = ProductConfig;
  Button1->SetCaption(c.CaptionBrowse);
  Button2->SetCaption(platform::Format(c.FmtAboutCaption, {c.ProductNounGenitive}));
  Button3->SetCaption(c.CaptionLicense);
  Button4->SetCaption(c.CaptionInstall);
  Button5->SetCaption(c.CaptionExit);
  ProductConfig.InstallCaption = platform::Format(c.FmtInstallCaption, {c.ProductName});
  if (!platform::Files().FileExists(c.SourceDir + "\\" + c.ReadmeFileName)) {
    Button2->SetVisible(false);
    Button3->SetLeft(Button2->Left());
  }
  if (!platform::Files().FileExists(c.SourceDir + "\\" + c.LicenseFileName)) {
    Button3->SetVisible(false);
  }
}

void TInstF1::CreateSecondaryWindows() {
  InstF2 = ui::Application().CreateForm<TInstF2>();
  InstF3 = ui::Application().CreateForm<TInstF3>();
  static ReaderDialogs reader_dialogs;
  InstF3->UnZipper1.SetPrompts(&reader_dialogs);
  InstF4 = ui::Application().CreateForm<TInstF4>();
  SetUpEnvironmentWindow();
}

void TInstF1::SetUpEnvironmentWindow() {
  const TProductConfig& c = ProductConfig;
  if (c.EnvironmentLocked) InstF4->CheckListBox1->OnClickCheck.Clear();
  if (c.EnvironmentCount > 0) {
    InstF4->SetCaption(c.EnvironmentsTitle);
    InstF4->Button2->SetCaption(c.CaptionCancel);
    InstF4->StaticText1->SetCaption(c.EnvironmentsPrompt);
    InstF4->SetClientHeight(InstF4->Panel1->Height() + InstF4->StaticText1->Height() +
                            c.EnvironmentExtraHeight);
  }
  ui::TCheckListBox* list = InstF4->CheckListBox1;
  for (int32_t i = 0; i < c.EnvironmentCount; ++i) list->AddItem(c.Environments[i].Caption);
  for (int32_t i = 0; i < c.EnvironmentCount; ++i) {
    list->SetChecked(i, true);
    for (int32_t k = 0; k < c.ExcludeCount; ++k) {
      if (platform::CompareTextAscii(c.Environments[i].Id, c.ExcludeDirs[k]) == 0) {
        list->SetChecked(i, false);
        break;
      }
    }
  }
}
