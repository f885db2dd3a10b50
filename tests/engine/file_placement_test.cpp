// File placement: where each entry goes, what replaces what, the Retry/Next question,
// exclusion and unsafe names.
#include "engine/file_placement.h"
#include "tests/engine/engine_fixture.h"

namespace {

using FilePlacementTest = EngineTest;

TEST_F(FilePlacementTest, SystemEntriesReplaceCoreLibrariesAlwaysOthersOnlyWhenNewer) {
  constexpr uint32_t kNewer = kPayloadTime + (1u << 16);  // a day later
  struct Case {
    const char* entry;
    const char* existing;  // nullptr: no file in the system directory
    uint32_t existing_time;
    bool replaced;
  };
  const Case cases[] = {
      {"system/qv4.dll", "old", kNewer, true},    {"SYSTEM/QV4Tools.DLL", "old", kNewer, true},
      {"SYSTEM/other.dll", "old", kOlder, true},  {"SYSTEM/other.dll", "old", kPayloadTime, false},
      {"SYSTEM/other.dll", "old", kNewer, false}, {"SYSTEM/fresh.dll", nullptr, 0, true},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(std::string(t.entry) + " " + std::to_string(t.existing_time));
    Fresh();
    const std::string name = std::string(t.entry).substr(7);
    const std::string target = In(kSystem, name);
    if (t.existing != nullptr) fs().AddFile(target, t.existing, t.existing_time);
    SetPayload(ZipBuilder().Add(Entry(t.entry, "new")));
    Run();
    EXPECT_EQ(fs().Content(target), t.replaced ? "new" : "old");
    // Nothing in the system directory is ever listed for the uninstaller.
    EXPECT_EQ(fs().Content(kLog).find(name), std::string::npos);
    EXPECT_TRUE(problems().files_not_updated.empty());
  }
}

TEST_F(FilePlacementTest, ExcludedTopFoldersAreNotInstalled) {
  choice.excluded_dirs = {"LIB"};
  ZipEntrySpec damaged = Entry("LIB/damaged.dll", "d");
  damaged.crc = 1;
  SetPayload(ZipBuilder()
                 .Add(damaged)
                 .Add(Entry("LIB/a.dll", "a"))
                 .Add(Entry("lib/sub/b.dll", "b"))
                 .Add(Entry("LIBRARY/c.dll", "c"))
                 .Add(Entry("root.txt", "r")));
  Run();
  EXPECT_FALSE(fs().FileExists(In(kInstall, "LIB\\a.dll")));
  EXPECT_FALSE(fs().FileExists(In(kInstall, "LIB\\sub\\b.dll")));
  EXPECT_TRUE(fs().FileExists(In(kInstall, "LIBRARY\\c.dll")));
  EXPECT_TRUE(fs().FileExists(In(kInstall, "root.txt")));
  // A damaged entry that would not have been installed anyway is no problem.
  EXPECT_TRUE(problems().files_not_created.empty());
  EXPECT_TRUE(run().IsExcludedDir(" lib \\x"));
  EXPECT_FALSE(run().IsExcludedDir(""));
}

TEST_F(FilePlacementTest, ReadOnlyTargetIsMadeWritableAndReplaced) {
  const std::string target = In(kInstall, "readme_en.txt");
  fs().SetAttributes(target, platform::kAttrReadOnly | platform::kAttrArchive);
  SetPayload(ZipBuilder().Add(Entry("readme_en.txt", "new")));
  Run();
  EXPECT_EQ(fs().Content(target), "new");
  ASSERT_EQ(view().messages.size(), 1u);  // the report, no question
  EXPECT_EQ(view().messages[0].kind, ScriptedInstallView::Kind::Report);
  EXPECT_TRUE(problems().files_not_updated.empty());
}

TEST_F(FilePlacementTest, LockedTargetAsksRetryOrNext) {
  const std::string target = In(kInstall, "QV4Demo.exe");
  const std::string question =
      "Could not update the \"C:\\QV4\\QV4Demo.exe\" file. It seems likely that the file is used "
      "by one of the executing applications. Close all applications, except the install "
      "program, and press the \"Repeat\" button. If file updating fails again, press the "
      "\"Next\" button.";
  for (bool unlock_before_retry : {true, false}) {
    SCOPED_TRACE(unlock_before_retry);
    Fresh();
    config.OptFinalMessage = false;
    ScriptedInstallView& user = view();
    fs().Lock(target);
    if (unlock_before_retry) {
      user.retry_answers = {true};
      user.on_question = [&] { fs().Unlock(target); };
    } else {
      user.retry_answers = {true, false};
    }
    SetPayload(ZipBuilder().Add(Entry("QV4Demo.exe", "new")));
    Run();

    ASSERT_GE(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, question);
    EXPECT_EQ(user.messages[0].kind, ScriptedInstallView::Kind::RetryQuestion);
    if (unlock_before_retry) {
      EXPECT_EQ(fs().Content(target), "new");
      EXPECT_EQ(user.messages.size(), 1u);  // and no report: no problem remains
    } else {
      EXPECT_EQ(fs().Content(target), "base");
      EXPECT_EQ(problems().files_not_updated, "\"C:\\QV4\\QV4Demo.exe\", ");
      ASSERT_EQ(user.messages.size(), 3u);  // two questions and the report
      EXPECT_NE(user.messages[2].text.find("Could not update the following files: "),
                std::string::npos);
      EXPECT_EQ(fs().Content(kLog).find("QV4Demo.exe"), std::string::npos);
    }
  }
}

TEST_F(FilePlacementTest, RussianQuestionNamesTheProduct) {
  Configure("ru");
  const std::string target = In(kInstall, "demo.dat");
  fs().Lock(target);
  SetPayload(ZipBuilder().Add(Entry("demo.dat", "new")));
  Run();
  ASSERT_GE(view().messages.size(), 1u);
  EXPECT_EQ(view().messages[0].text,
            Cp("Ошибка при обновлении файла \"C:\\QV4\\demo.dat\". Возможно, прежняя версия файла "
               "используется в одном из работающих приложений. Закройте все приложения, кроме "
               "программы установки RI rov ERO, и повторите попытку обновления, нажав кнопку "
               "\"Повтор\".\r\nПри повторном возникновении ошибки нажмите кнопку \"Далее\"."));
}

TEST_F(FilePlacementTest, ProtectedNameKeepsAnExistingFileAndIsStillListed) {
  config.ProtectedCount = 3;
  SetPayload(ZipBuilder().Add(Entry("Results.dat", "new")).Add(Entry("qv.ini", "ini")));
  Run();
  EXPECT_EQ(fs().Content(In(kInstall, "results.dat")), "base");
  EXPECT_EQ(fs().Content(In(kInstall, "qv.ini")), "ini");
  EXPECT_NE(fs().Content(kLog).find("C:\\QV4\\Results.dat\r\n"), std::string::npos);
  EXPECT_TRUE(problems().files_not_updated.empty());
}

TEST_F(FilePlacementTest, NamesThatLeaveTheirDirectoryAreRefused) {
  SetPayload(ZipBuilder().Add(Entry("ok.txt", "ok")));
  Run();
  for (const char* entry : {"..\\evil.txt", "sub\\..\\..\\evil.txt", "SYSTEM\\..\\evil.txt",
                            "C:evil.txt", "\\evil.txt", "/evil.txt", "sub/../../evil.txt"}) {
    SCOPED_TRACE(entry);
    const std::string before = problems().files_not_created;
    fs().AddFile(In(kInstall, "TEMP\\") + entry, "evil");
    run().PlaceFile(entry);
    EXPECT_EQ(problems().files_not_created, before + "\"" + std::string(entry) + "\", ");
    EXPECT_FALSE(fs().FileExists("C:\\evil.txt"));
    EXPECT_FALSE(fs().FileExists("C:\\WINDOWS\\evil.txt"));
  }
}

TEST_F(FilePlacementTest, EntryNameRules) {
  EXPECT_TRUE(IsSystemEntry("system\\a.dll"));
  EXPECT_FALSE(IsSystemEntry("SYSTEM32\\a.dll"));
  EXPECT_FALSE(IsSystemEntry("x\\SYSTEM\\a.dll"));
  EXPECT_TRUE(IsCoreDll("C:\\WINDOWS\\system32\\Qv4.Dll"));
  EXPECT_TRUE(IsCoreDll("C:\\x\\XQV4TOOLS.DLL.bak"));
  EXPECT_FALSE(IsCoreDll("C:\\x\\qv4_.dll"));
}

}  // namespace
