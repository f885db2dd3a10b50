// An install run on an in-memory Windows: the base product in C:\QV4, the installer in
// C:\Setup with its payload, the system directory, the Start Menu and the desktop, the
// product configuration as the startup pass leaves it. Tests shape the machine and the
// payload, then Run() executes an install run that shows and asks through a scripted view.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "config/bilingual.h"
#include "config/product_config.h"
#include "engine/install_outcome.h"
#include "engine/install_run.h"
#include "engine/install_view.h"
#include "platform/format.h"
#include "platform/text.h"
#include "tests/fakes/fake_shell.h"
#include "tests/fakes/fake_system.h"
#include "tests/support/zip_builder.h"

// The user in front of an install run: records what it shows and answers its Retry/Next
// questions from a script (Next when the script has run out).
class ScriptedInstallView : public InstallView {
 public:
  enum class Kind { RetryQuestion, Error, Report };
  struct Message {
    Kind kind;
    std::string text;
  };

  std::vector<Message> messages;
  std::deque<bool> retry_answers;
  // Runs when a question comes up, before it is answered: the user acts on the machine.
  std::function<void()> on_question;
  // Runs when an error is shown, before the user closes it.
  std::function<void()> on_error;
  std::string status;
  int steps = 0;
  int progress = 0;
  bool closed = false;

  void ShowStatus(const std::string& text) override { status = text; }
  void SetProgressSteps(int total) override { steps = total; }
  void ShowProgress(int done) override { progress = done; }
  void KeepResponsive() override {}
  bool AskRetry(const std::string& question) override {
    messages.push_back({Kind::RetryQuestion, question});
    if (on_question) on_question();
    if (retry_answers.empty()) return false;
    const bool retry = retry_answers.front();
    retry_answers.pop_front();
    return retry;
  }
  void CloseProgress() override { closed = true; }
  void ShowError(const std::string& text) override {
    messages.push_back({Kind::Error, text});
    if (on_error) on_error();
  }
  void ShowReport(const std::string& text) override { messages.push_back({Kind::Report, text}); }
  ReaderPrompts& Prompts() override { return nobody_there_; }

 private:
  ReaderPrompts nobody_there_;
};

class EngineTest : public ::testing::Test {
 protected:
  static constexpr char kInstall[] = "C:\\QV4";
  static constexpr char kSystem[] = "C:\\WINDOWS\\system32";
  static constexpr char kPrograms[] = "C:\\Menu\\Programs";
  static constexpr char kGroup[] = "C:\\Menu\\Programs\\RI rov ERO";
  static constexpr char kDesktop[] = "C:\\Desktop";
  static constexpr char kPayload[] = "C:\\Setup\\RIrovERO.dat";
  static constexpr char kLog[] = "C:\\QV4\\UNINST\\rirovero1_0.log";
  static constexpr char kRecord[] = "C:\\QV4\\UNINST\\rirovero1_0.rec";
  static constexpr char kKept[] = "C:\\QV4\\UNINST\\rirovero1_0.kept";
  // DOS date-times: 1 March 2020 and 15 June 2021 (the payload's), both 12:00.
  static constexpr uint32_t kOlder = (40u << 25) | (3u << 21) | (1u << 16) | (12u << 11);
  static constexpr uint32_t kPayloadTime = 0x52CF6000;

  EngineTest() { Fresh(); }

  // A new machine and a new run, for tests that run several installations.
  void Fresh() {
    machine_.reset();
    run_.reset();
    view_ = ScriptedInstallView();
    outcome_ = InstallOutcome::NotInstalled;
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

  // The configuration the startup pass leaves, in `language`, and the install command's choice.
  void Configure(const std::string& language) {
    ProductConfig& c = config;
    c = ProductConfig();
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
    choice = {kInstall, {}};
  }

  ZipEntrySpec Entry(std::string name, std::string data, uint32_t dos_time = kPayloadTime) const {
    return {.name = std::move(name),
            .data = std::move(data),
            .password = config.ArchivePassword,
            .dos_date_time = dos_time};
  }

  // The product's payload: the targets of the five shortcuts and a system library.
  ZipBuilder ProductPayload() const {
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

  // Executes an install run of `config` and `choice`.
  void Run() {
    run_ = std::make_unique<InstallRun>(config, choice, "C:\\Setup\\RIrovERO.exe", view_);
    outcome_ = run_->Execute();
  }

  std::vector<std::string> MessageTexts() const {
    std::vector<std::string> texts;
    for (const auto& m : view_.messages) texts.push_back(m.text);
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

  fakes::FakeFileSystem& fs() { return machine_->win.files; }
  ScriptedInstallView& view() { return view_; }
  InstallRun& run() { return *run_; }
  InstallOutcome outcome() const { return outcome_; }
  const InstallProblems& problems() const { return run_->Problems(); }
  fakes::FakeShell& shell() { return machine_->shell; }
  fakes::FakeRegistry& registry() { return machine_->win.registry; }
  fakes::FakeSystemFolders& folders() { return machine_->win.folders; }
  void RunUnderWow64() { machine_->win.RunUnderWow64(); }

  // What the startup pass and the install command give the next run.
  ProductConfig config;
  InstallChoice choice;

 private:
  struct Machine {
    fakes::FakeWindows win;
    fakes::FakeShell shell;
  };
  std::unique_ptr<Machine> machine_;
  ScriptedInstallView view_;
  std::unique_ptr<InstallRun> run_;
  InstallOutcome outcome_ = InstallOutcome::NotInstalled;
};
