// A fresh program on an in-memory Windows: drive C with Program Files, the installer in
// C:\Setup with its payload, an English system. Tests change the machine, then Start().
#pragma once

#include <gtest/gtest.h>

#include "config/product_config.h"
#include "language/language_choice.h"
#include "language/language_window.h"
#include "platform/system_folders.h"
#include "platform/text.h"
#include "shell/environment_window.h"
#include "shell/install_window.h"
#include "shell/main_window.h"
#include "shell/text_viewer.h"
#include "tests/fakes/fake_system.h"
#include "ui/dialog_texts.h"
#include "ui/realisation.h"

class ShellTest : public ::testing::Test {
 public:
  static constexpr char kExe[] = "C:\\Setup\\RIrovERO.exe";
  // A zip archive without entries: its end record alone (APPNOTE 4.3.16).
  static inline const std::string kEmptyArchive = std::string("PK\x05\x06") + std::string(18, '\0');
  static constexpr uint32_t kDate2024 = (44u << 25) | (3u << 21) | (15u << 16);  // 15.03.2024

  ShellTest() {
    ui::Application().Reset();
    ui::Application().SetExeName(kExe);
    ui::ResetStdTexts();
    ui::SetModalDriver(nullptr);
    ResetLanguage();
    win.files.AddDrive('C');
    win.files.AddDir("C:\\Program Files");
    win.files.AddFile("C:\\Setup\\RIrovERO.dat", kEmptyArchive, kDate2024);
    win.files.AddDir("C:\\Menu\\Programs");
    win.folders.special[platform::kCsidlPrograms] = "C:\\Menu\\Programs";
    win.folders.special[platform::kCsidlDesktopDirectory] = "C:\\Desktop";
  }
  ~ShellTest() override {
    ui::Application().Reset();
    ui::SetModalDriver(nullptr);
    ResetLanguage();
    ui::ResetStdTexts();
  }

  MainWindow* Start() {
    form = ui::Application().CreateForm<MainWindow>();
    return form;
  }

  // Puts every file of the base product into `dir`.
  void AddBaseProduct(const std::string& dir) {
    for (const char* name : {"results.dat", "QV4Setup.exe", "QV4Demo.exe", "QV4Load.exe",
                             "QV4Res.exe", "readme_en.txt", "LIB\\QV4_.txt", "LIB\\QV4__.txt",
                             "demo.dat", "QV4Ext20.exe", "LIB\\xQV4ZMinmax_ru.dll"}) {
      win.files.AddFile(dir + "\\" + name);
    }
  }

  std::vector<std::string> MessageTexts() const {
    std::vector<std::string> texts;
    for (const auto& m : win.dialogs.messages) texts.push_back(m.text);
    return texts;
  }

  fakes::FakeWindows win;
  MainWindow* form = nullptr;
};
