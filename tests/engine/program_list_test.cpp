// The installation's entry in the system's list of installed programs.
#include "records/program_list_entry.h"
#include "tests/engine/engine_fixture.h"

namespace {

class ProgramListTest : public EngineTest {
 protected:
  std::string Value(const char* name) {
    return registry().ReadMachineString(kProgramListKey, name).value_or("(missing)");
  }
};

// A finished run must leave a complete entry: the names, the install folder, and two removal
// commands that differ only in the /S switch. The removal commands pass the uninstaller the run's
// log in the UNINST folder.
TEST_F(ProgramListTest, FinishedInstallationIsListedWithItsRemovalCommands) {
  SetPayload(ProductPayload());
  Run();
  ASSERT_EQ(outcome(), InstallOutcome::Installed);
  // Value turns an absent value into "(missing)", so a value that was never written fails here
  // instead of matching an empty string.
  EXPECT_EQ(Value("DisplayName"), "RI rov ERO");
  EXPECT_EQ(Value("DisplayVersion"), "1.1");
  EXPECT_EQ(Value("Publisher"), "The RI rov ERO authors");
  EXPECT_EQ(Value("InstallLocation"), "C:\\QV4");
  EXPECT_EQ(Value("DisplayIcon"), "C:\\WINDOWS\\system32\\rmvlogex.exe,0");
  EXPECT_EQ(Value("UninstallString"),
            "\"C:\\WINDOWS\\system32\\rmvlogex.exe\" \"C:\\QV4\\UNINST\\rirovero1_0.log\"");
  EXPECT_EQ(Value("QuietUninstallString"),
            "\"C:\\WINDOWS\\system32\\rmvlogex.exe\" /S \"C:\\QV4\\UNINST\\rirovero1_0.log\"");
  // "help", "readme", "readme en", "library" and the shortcut files, in kilobytes rounded up.
  EXPECT_EQ(registry().MachineNumber(kProgramListKey, "EstimatedSize"), 1u);
  // A value of 1 for NoModify and NoRepair tells the system's list to offer only removal for this
  // entry.
  EXPECT_EQ(registry().MachineNumber(kProgramListKey, "NoModify"), 1u);
  EXPECT_EQ(registry().MachineNumber(kProgramListKey, "NoRepair"), 1u);
}

// A second run into D:\QV4 rewrites the same key, so the location and the log path now name D:.
TEST_F(ProgramListTest, SecondInstallationTakesTheEntryOver) {
  SetPayload(ProductPayload());
  Run();
  for (const char* name :
       {"results.dat", "QV4Setup.exe", "QV4Demo.exe", "QV4Load.exe", "QV4Res.exe", "readme_en.txt",
        "LIB\\QV4_.txt", "LIB\\QV4__.txt", "demo.dat", "QV4Ext20.exe", "LIB\\xQV4ZMinmax_ru.dll"}) {
    fs().AddFile(In("D:\\QV4", name), "base");
  }
  choice.install_dir = "D:\\QV4";
  Run();
  EXPECT_EQ(Value("InstallLocation"), "D:\\QV4");
  EXPECT_EQ(Value("QuietUninstallString"),
            "\"C:\\WINDOWS\\system32\\rmvlogex.exe\" /S \"D:\\QV4\\UNINST\\rirovero1_0.log\"");
  // Only the installation the entry names takes it away.
  EXPECT_TRUE(RemoveProgramListEntry("C:\\QV4\\UNINST\\rirovero1_0.log"));
  EXPECT_TRUE(registry().MachineKeyExists(kProgramListKey));
  // The log path is matched regardless of case, so this spelling removes the entry.
  EXPECT_TRUE(RemoveProgramListEntry("d:\\qv4\\uninst\\RIROVERO1_0.LOG"));
  EXPECT_FALSE(registry().MachineKeyExists(kProgramListKey));
}

// Under WoW64, with the uninstaller present only in SysWOW64, the removal command must name that
// folder.
TEST_F(ProgramListTest, UnderWow64TheShellFindsTheUninstallerInSysWow64) {
  fs().Erase(In(kSystem, "rmvlogex.exe"));
  fs().AddFile("C:\\WINDOWS\\SysWOW64\\rmvlogex.exe", "uninstaller");
  RunUnderWow64();
  SetPayload(ProductPayload());
  Run();
  EXPECT_EQ(Value("UninstallString"),
            "\"C:\\WINDOWS\\SysWOW64\\rmvlogex.exe\" \"C:\\QV4\\UNINST\\rirovero1_0.log\"");
}

// The log cannot be written, so the run aborts and leaves no entry. Fresh() then resets the
// machine before the second case.
TEST_F(ProgramListTest, NoEntryWithoutAFinishedInstallationAndARefusedOneChangesNothingElse) {
  SetPayload(ProductPayload());
  fs().SetUnwritable(kLog);
  Run();
  EXPECT_EQ(outcome(), InstallOutcome::Aborted);
  EXPECT_FALSE(registry().MachineKeyExists(kProgramListKey));

  Fresh();
  SetPayload(ProductPayload());
  // With a read-only machine registry the run still counts as Installed; only the entry is
  // missing.
  registry().machine_read_only = true;
  Run();
  EXPECT_EQ(outcome(), InstallOutcome::Installed);
  EXPECT_FALSE(registry().MachineKeyExists(kProgramListKey));
}

}  // namespace
