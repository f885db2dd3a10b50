// The list entry of installed programs: its removal commands, and which entry the uninstaller
// of one installation may take away.
#include "records/program_list_entry.h"

#include <gtest/gtest.h>

#include <optional>

#include "tests/fakes/fake_system.h"

namespace {

constexpr char kLog[] = "C:\\QV4\\UNINST\\rirovero1_0.log";

TEST(ProgramListEntry, RemovalCommandsQuoteTheUninstallerAndTheLog) {
  EXPECT_EQ(UninstallCommand("C:\\WINDOWS\\system32\\rmvlogex.exe", kLog, false),
            "\"C:\\WINDOWS\\system32\\rmvlogex.exe\" \"C:\\QV4\\UNINST\\rirovero1_0.log\"");
  EXPECT_EQ(UninstallCommand("C:\\WINDOWS\\system32\\rmvlogex.exe", kLog, true),
            "\"C:\\WINDOWS\\system32\\rmvlogex.exe\" /S \"C:\\QV4\\UNINST\\rirovero1_0.log\"");
}

TEST(ProgramListEntry, OnlyTheEntryOfThisInstallationGoes) {
  const struct {
    std::optional<std::string> command;  // nullopt: a key without one
    bool gone;                           // no entry of this installation is left
    bool key_stays;
  } cases[] = {
      {UninstallCommand("C:\\W\\rmvlogex.exe", kLog, false), true, false},
      {UninstallCommand("C:\\W\\rmvlogex.exe", "c:\\qv4\\uninst\\RIROVERO1_0.LOG", false), true,
       false},
      // A later installation elsewhere took the entry over.
      {UninstallCommand("C:\\W\\rmvlogex.exe", "D:\\QV4\\UNINST\\rirovero1_0.log", false), true,
       true},
      {UninstallCommand("C:\\W\\rmvlogex.exe", "C:\\QV4X\\UNINST\\rirovero1_0.log", false), true,
       true},
      {std::nullopt, false, true},
  };
  for (const auto& c : cases) {
    fakes::FakeWindows win;
    if (c.command) {
      win.registry.SetMachineString(kProgramListKey, "UninstallString", *c.command);
    } else {
      win.registry.AddMachineKey(kProgramListKey);
    }
    SCOPED_TRACE(c.command.value_or("(none)"));
    EXPECT_EQ(RemoveProgramListEntry(kLog), c.gone);
    EXPECT_EQ(win.registry.MachineKeyExists(kProgramListKey), c.key_stays);
  }
  fakes::FakeWindows empty;
  EXPECT_TRUE(RemoveProgramListEntry(kLog));
}

}  // namespace
