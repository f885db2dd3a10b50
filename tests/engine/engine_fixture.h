// An install run on an in-memory Windows: the base product in C:\QV4, the installer in
// C:\Setup with its payload, the system directory, the Start Menu and the desktop, the
// product configuration as the startup pass leaves it. Tests shape the machine and the
// payload, then Run() shows the install window, which runs the installation.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "config/bilingual.h"
#include "config/product_config.h"
#include "engine/install_outcome.h"
#include "engine/mainstu3.h"
#include "language/language_choice.h"
#include "platform/format.h"
#include "platform/text.h"
#include "tests/fakes/fake_shell.h"
#include "tests/fakes/fake_system.h"
#include "tests/support/zip_builder.h"
#include "ui/realisation.h"

class EngineTest : public ::testing::Test {
 protected:
  static constexpr char kInstall[] = "C:\\QV4";
  static constexpr char kSystem[] = "C:\\WINDOWS\\system32";
  static constexpr char kPrograms[] = "C:\\Menu\\Programs";
  static constexpr char kGroup[] = "C:\\Menu\\Programs\\RI rov ERO";
  static constexpr char kDesktop[] = "C:\\Desktop";
  static constexpr char kPayload[] = "C:\\Setup\\RIrovERO.dat";
  static constexpr char kLog[] = "C:\\QV4\\UNINST\\rirovero1_0.log";
  // DOS date-times: 1 March 2020 and 15 June 2021 (the payload's), both 12:00.
  static constexpr uint32_t kOlder = (40u << 25) | (3u << 21) | (1u << 16) | (12u << 11);
  static constexpr uint32_t kPayloadTime = 0x52CF6000;

  EngineTest() { Fresh(); }
  ~EngineTest() override {
    ui::Application().Reset();
    InstF3 = nullptr;
    ResetLanguage();
  }

  // A new machine and program, for tests that run several installations.
  void Fresh() {
    machine_.reset();
    ui::Application().Reset();
    ui::Application().SetExeName("C:\\Setup\\RIrovERO.exe");
    ui::SetModalDriver(nullptr);
    InstF3 = nullptr;
    InstallOutcome = TInstallOutcome::NotInstalled;
    machine_ = std::make_unique<Machine>();
    fs().AddDrive('C');
    fs().AddFile(std::string(kSystem) + "\\rmvlogex.exe", "uninstaller");
    fs().AddDir(kPrograms);
    fs().AddDir(kDesktop);
    for (const char* name : {"results.dat", "QV4Setup.exe", "QV4Demo.exe", "QV4Load.exe",
                             "QV4Res.exe", "readme_en.txt", "LIB\\QV4_.txt", "LIB\\QV4__.txt",
                             "demo.dat", "QV4Ext20.exe", "LIB\\xQV4ZMinmax_ru.dll"}) {
      fs().AddFile(std::string(kInstall) + "\\" + name, "base");
    }
    Configure("en");
  }

  // The configuration the startup pass and the install command leave, in `language`.
  static void Configure(const std::string& language) {
    SetLanguage(language);
    TProductConfig& c = ProductConfig;
    c = TProductConfig();
    c.SourceDir = "C:\\Setup";
    c.SystemDir = kSystem;
    c.ProgramsMenuDir = kPrograms;
    c.DesktopDir = kDesktop;
    c.DataFileName = "RIrovERO.dat";
    c.SetupParams = "-l" + language;
    const Bilingual pick(language);
    PickCatalogueTexts(c, pick);
    SetProductIdentity(c, pick);
    PickComposedTexts(c, pick);
    SetProductTables(c, pick);
    c.InstallCaption = platform::Format(c.FmtInstallCaption, {c.ProductName});
    c.InstallDir = kInstall;
    c.ExcludedDirs = std::vector<std::string>{};
  }

  static ZipEntrySpec Entry(std::string name, std::string data, uint32_t dos_time = kPayloadTime) {
    return {.name = std::move(name),
            .data = std::move(data),
            .password = ProductConfig.ArchivePassword,
            .dos_date_time = dos_time};
  }

  // The product's payload: the targets of the five shortcuts and a system library.
  static ZipBuilder ProductPayload() {
    ZipBuilder zip;
    zip.Add(Entry("RIrovERO/RIrovERO.chm", "help"))
        .Add(Entry("RIrovERO/readme.txt", "readme"))
        .Add(Entry("RIrovERO/readme_en.txt", "readme en"))
        .Add(Entry("LIB/rirovero.dll", "library"))
        .Add(Entry("SYSTEM/qv4.dll", "core"));
    return zip;
  }

  void SetPayload(const ZipBuilder& zip, int volume = 1) {
    fs().AddFile(kPayload + VolumeSuffix(volume), zip.Build());
  }

  // Shows the install window; its activation runs the installation.
  void Run() {
    InstF3 = ui::Application().CreateForm<TInstF3>();
    InstF3->ShowModal();
  }

  std::vector<std::string> MessageTexts() const {
    std::vector<std::string> texts;
    for (const auto& m : machine_->win.dialogs.messages) texts.push_back(m.text);
    return texts;
  }

  std::vector<std::string> LinkFiles() const {
    std::vector<std::string> files;
    for (const auto& l : machine_->shell.links) files.push_back(l.link_file);
    return files;
  }

  static std::string In(std::string_view dir, std::string_view name) {
    return std::string(dir) + "\\" + std::string(name);
  }
  static std::string Cp(std::string_view utf8) { return platform::Utf8ToCp1251(utf8); }

  fakes::FakeFileSystem& fs() { return machine_->win.files; }
  fakes::ScriptedDialogs& dialogs() { return machine_->win.dialogs; }
  fakes::FakeShell& shell() { return machine_->shell; }
  fakes::FakeRegistry& registry() { return machine_->win.registry; }

 private:
  struct Machine {
    fakes::FakeWindows win;
    fakes::FakeShell shell;
  };
  std::unique_ptr<Machine> machine_;
};
