// An installation by this 32-bit program on 64-bit Windows (WoW64): whatever names the system
// directory to another program names the folder where the file really is.
#include "tests/engine/engine_fixture.h"

namespace {

constexpr char kWow64[] = "C:\\WINDOWS\\SysWOW64";

class Wow64Test : public EngineTest {
 protected:
  // A 64-bit machine where `uninstaller` (empty: nowhere) is rmvlogex.exe.
  void OnWow64Machine(const std::string& uninstaller) {
    Fresh();
    fs().Erase(In(kSystem, "rmvlogex.exe"));
    if (!uninstaller.empty()) fs().AddFile(uninstaller, "uninstaller");
    RunUnderWow64();
    config.OptFinalMessage = false;
    SetPayload(ProductPayload());
  }

  std::vector<fakes::FakeShell::Link> UninstallLinks() {
    std::vector<fakes::FakeShell::Link> links;
    for (const auto& link : shell().links) {
      if (link.link_file.find("Uninstall") != std::string::npos) links.push_back(link);
    }
    return links;
  }
};

TEST_F(Wow64Test, UninstallShortcutsNameTheFolderWhereTheShellFindsTheUninstaller) {
  struct Case {
    std::string uninstaller, target;
  };
  const Case cases[] = {
      // Where a 32-bit set-up puts it.
      {In(kWow64, "rmvlogex.exe"), In(kWow64, "rmvlogex.exe")},
      // Only the native folder has it: the 64-bit shell finds it under the usual name.
      {In(kSystem, "rmvlogex.exe"), In(kSystem, "rmvlogex.exe")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.uninstaller);
    OnWow64Machine(c.uninstaller);
    Run();
    const auto links = UninstallLinks();
    ASSERT_EQ(links.size(), 2u);
    for (const auto& link : links) {
      EXPECT_EQ(link.target, c.target);
      EXPECT_EQ(link.working_dir, kWow64);
      EXPECT_EQ(link.arguments, "\"C:\\QV4\\UNINST\\rirovero1_0.log\"");
    }
    EXPECT_EQ(shell().links[0].target, "C:\\QV4\\RIrovERO\\RIrovERO.chm");
    EXPECT_TRUE(problems().shortcuts_not_created.empty());
  }
}

TEST_F(Wow64Test, WithTheUninstallerInNeitherFolderNoUninstallShortcutIsMade) {
  OnWow64Machine("");
  Run();
  EXPECT_TRUE(UninstallLinks().empty());
  EXPECT_EQ(shell().links.size(), 3u);
  EXPECT_TRUE(problems().shortcuts_not_created.empty());
}

TEST_F(Wow64Test, AssociationsAndTheFollowUpProgramNameTheFolderWhereTheProgramIs) {
  OnWow64Machine(In(kWow64, "rmvlogex.exe"));
  fs().AddFile(In(kWow64, "viewer.exe"), "32-bit viewer");
  fs().AddFile(In(kSystem, "setup64.exe"), "64-bit set-up");
  config.FileExts = {{"xyz", kSystem, "viewer.exe", "Task file", 0}};
  config.SetupRunFile = In(kSystem, "setup64.exe");
  config.SetupRunDir = kSystem;
  Run();
  EXPECT_EQ(registry().classes_root.at("xyz\\Shell\\Open\\command|"),
            "\"C:\\WINDOWS\\SysWOW64\\viewer.exe\" \"%1\"");
  EXPECT_EQ(registry().classes_root.at("xyz\\DefaultIcon|"), "C:\\WINDOWS\\SysWOW64\\viewer.exe,0");
  ASSERT_EQ(shell().launches.size(), 1u);
  // Only the native folder has it: this program reaches it through Sysnative.
  EXPECT_EQ(shell().launches[0].file, "C:\\WINDOWS\\Sysnative\\setup64.exe");
  EXPECT_EQ(shell().launches[0].dir, kWow64);
}

}  // namespace
