/*
 * Checks ReadOptionsFile, which reads the ini file named after the installer and lying beside it
 * into a ProductConfig. Read writes the given text as that file and parses it, and each test then
 * checks the fields that came from it. ProgramFilesDir is set in the constructor because the
 * install-directory macro expands to it.
 */
#include "tests/shell/shell_fixture.h"

namespace {

class OptionsFileTest : public ShellTest {
 protected:
  OptionsFileTest() { config.ProgramFilesDir = "C:\\Program Files"; }
  void Read(const std::string& ini) {
    win.files.AddFile("C:\\Setup\\RIrovERO.ini", ini);
    ReadOptionsFile(config, kExe);
  }
  std::vector<std::string> Excluded() const { return config.ExcludeDirs; }
  ProductConfig config;
};

TEST_F(OptionsFileTest, NoFileGivesDefaults) {
  // The fields are first set away from their defaults, so the test proves that a missing file
  // resets them, emptying ExcludeDirs too, rather than leaving them as they were.
  config.OptAutoRun = true;
  config.OptDesktop = false;
  config.ExcludeDirs = {"a", "b", "c"};
  ReadOptionsFile(config, kExe);
  const ProductConfig& c = config;
  EXPECT_EQ(c.IniInstallDir, "");
  EXPECT_FALSE(c.OptAutoRun);
  EXPECT_TRUE(c.OptSelectDialog && c.OptFinalMessage && c.OptStartMenu && c.OptDesktop &&
              c.OptSetupRun);
  EXPECT_TRUE(c.ExcludeDirs.empty());
}

TEST_F(OptionsFileTest, ProgramFilesMacroIsReplacedOnceInAnyCase) {
  // Only the first occurrence of the macro is replaced, in whatever case it is written; the second
  // stays literal.
  Read("[Main]\r\nInstallDir=%programfilesdir%\\Tasks\\%PROGRAMFILESDIR%\r\n");
  EXPECT_EQ(config.IniInstallDir, "C:\\Program Files\\Tasks\\%PROGRAMFILESDIR%");
}

TEST_F(OptionsFileTest, BooleansAreNumbersOtherwiseTheDefault) {
  struct Case {
    const char* value;
    bool auto_run;       // default false
    bool final_message;  // default true
  };
  // The value is read as an integer, with 0x or $ for hex and with a minus sign allowed. Non-zero
  // means on and zero means off. Text that is not a whole number (true, yes, empty, 1x) keeps the
  // default, and blanks around a number are allowed. The lower-case [main] and autorun show that
  // section and key names match in any case.
  for (const Case& t : {Case{"1", true, true}, Case{"0x1", true, true}, Case{"-1", true, true},
                        Case{"$10", true, true}, Case{"0", false, false}, Case{"0x0", false, false},
                        Case{"true", false, true}, Case{"yes", false, true}, Case{"", false, true},
                        Case{" 1 ", true, true}, Case{"1x", false, true}}) {
    SCOPED_TRACE(t.value);
    // Erased so that each case's file holds only its own text.
    win.files.Erase("C:\\Setup\\RIrovERO.ini");
    Read(std::string("[main]\r\nautorun=") + t.value + "\r\nFinalMessage=" + t.value + "\r\n");
    EXPECT_EQ(config.OptAutoRun, t.auto_run);
    EXPECT_EQ(config.OptFinalMessage, t.final_message);
  }
}

TEST_F(OptionsFileTest, SwitchesComeFromTheirSections) {
  // Each switch is read from its own section. FinalMessage is absent from the file and so stays
  // true.
  Read("[Links]\r\nStartMenu=0\r\nDesktop=0\r\n[Setup]\r\nRun=0\r\n[Main]\r\nSelectDialog=0\r\n");
  EXPECT_FALSE(config.OptStartMenu);
  EXPECT_FALSE(config.OptDesktop);
  EXPECT_FALSE(config.OptSetupRun);
  EXPECT_FALSE(config.OptSelectDialog);
  EXPECT_TRUE(config.OptFinalMessage);
}

TEST_F(OptionsFileTest, ExcludedFoldersStopAtTheFirstGap) {
  // Keys are read as 1, 2, 3 and so on, trimmed of blanks. Reading stops at the first missing
  // number or empty value, so 4=Never after the missing 3, and 3=C after the empty 2, are ignored.
  Read("[ExcludeDir]\r\n1=Delphi7\r\n2=  Samples  \r\n4=Never\r\n");
  EXPECT_EQ(Excluded(), (std::vector<std::string>{"Delphi7", "Samples"}));
  win.files.Erase("C:\\Setup\\RIrovERO.ini");
  Read("[ExcludeDir]\r\n1=A\r\n2=\r\n3=C\r\n");
  EXPECT_EQ(Excluded(), std::vector<std::string>{"A"});
}

TEST_F(OptionsFileTest, AtMostTwentyFoldersAreRead) {
  std::string ini = "[ExcludeDir]\r\n";
  // Twenty-one numbered entries are written; only the first twenty are kept, ending with D20.
  for (int n = 1; n <= 21; ++n) ini += std::to_string(n) + "=D" + std::to_string(n) + "\r\n";
  Read(ini);
  ASSERT_EQ(config.ExcludeDirs.size(), 20u);
  EXPECT_EQ(config.ExcludeDirs.back(), "D20");
}

TEST_F(OptionsFileTest, FileThatCannotBeOpenedActsAsMissing) {
  win.files.AddFile("C:\\Setup\\RIrovERO.ini", "[Main]\r\nAutoRun=1\r\n");
  // A locked file cannot be opened, so AutoRun keeps its default false, just as when the file is
  // missing.
  win.files.Lock("C:\\Setup\\RIrovERO.ini");
  ReadOptionsFile(config, kExe);
  EXPECT_FALSE(config.OptAutoRun);
}

}  // namespace
