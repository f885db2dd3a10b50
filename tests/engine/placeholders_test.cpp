// Placeholders of the configuration: the install directory and the start directory.
#include "engine/placeholders.h"

#include <gtest/gtest.h>

namespace {

TEST(PlaceholdersTest, MacroIsFoundInAnyCaseAndReplacedOnce) {
  struct Case {
    const char* text;
    const char* value;
    const char* result;
  };
  const Case cases[] = {
      {"%InstallDir%\\LIB", "D:\\QV4", "D:\\QV4\\LIB"},
      {"Run %installdir% Now", "D:\\x", "Run D:\\x Now"},
      {"%INSTALLDIR%;%iNsTaLlDiR%", "a", "a;a"},
      {"no macro here", "a", "no macro here"},
      {"%INSTALLDIR", "a", "%INSTALLDIR"},
      // A value that holds the macro is inserted once and never searched again.
      {"<%InstallDir%>", "%INSTALLDIR%\\x", "<%INSTALLDIR%\\x>"},
      {"%InstallDir%", "", ""},
  };
  for (const Case& t : cases) {
    EXPECT_EQ(ReplaceMacro(t.text, "%INSTALLDIR%", t.value), t.result) << t.text;
  }
}

TEST(PlaceholdersTest, StartDirOfABareDriveGetsItsBackslash) {
  const std::pair<const char*, const char*> cases[] = {
      {"E:", "E:\\ -x"},
      {"E:\\Dist", "E:\\Dist -x"},
  };
  for (const auto& [source, result] : cases) {
    EXPECT_EQ(SubstStartDir("%StartDir% -x", source), result);
  }
  EXPECT_EQ(SubstInstallDir("%installdir%\\a", "C:\\QV4"), "C:\\QV4\\a");
}

}  // namespace
