// File placement: where each entry goes, what replaces what, the Retry/Next question,
// exclusion and unsafe names.
#include "engine/file_placement.h"
#include "records/uninstall_record.h"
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
            "Ошибка при обновлении файла \"C:\\QV4\\demo.dat\". Возможно, прежняя версия файла "
            "используется в одном из работающих приложений. Закройте все приложения, кроме "
            "программы установки RI rov ERO, и повторите попытку обновления, нажав кнопку "
            "\"Повтор\".\r\nПри повторном возникновении ошибки нажмите кнопку \"Далее\".");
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

// A base product as a user has it: the originals the payload replaces wait beside the log
// until the add-on is removed, with a record of where each came from; the user's TEMP folder
// and the empty Work folder are the user's, and the system directory's old core library is
// the Parts' to replace for good.
TEST_F(FilePlacementTest, ReplacedFilesWaitBesideTheLogWithTheirRecord) {
  const std::string readme = In(kInstall, "readme_en.txt");
  fs().AddFile(readme, "base readme", kOlder);
  fs().SetAttributes(readme, platform::kAttrReadOnly | platform::kAttrHidden);
  fs().AddFile(In(kInstall, "TEMP\\notes.txt"), "the user's notes");
  fs().AddDir(In(kInstall, "Work"));
  fs().AddFile(In(kSystem, "qv4.dll"), "old core", kOlder);
  SetPayload(ZipBuilder()
                 .Add(Entry("readme_en.txt", "new readme"))
                 .Add(Entry("lib/qv4_.txt", "new lib"))
                 .Add(Entry("Work/sample.txt", "sample"))
                 .Add(Entry("NEW/x.txt", "x"))
                 .Add(Entry("SYSTEM/qv4.dll", "core")));
  Run();
  ASSERT_TRUE(run().Finished());

  const auto record = ReadUninstallRecord(kRecord);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->kept,
            (std::vector<KeptFile>{{readme, "1", platform::kAttrReadOnly | platform::kAttrHidden},
                                   {In(kInstall, "lib\\QV4_.txt"), "2", platform::kAttrArchive}}));
  EXPECT_EQ(record->created_dirs,
            (std::vector<std::string>{In(kInstall, "UNINST"), In(kInstall, "NEW"), kGroup}));
  EXPECT_EQ(fs().Content(In(kKept, "1")), "base readme");
  EXPECT_EQ(*fs().DosDateTime(In(kKept, "1")), kOlder);
  EXPECT_EQ(fs().Content(In(kKept, "2")), "base");
  EXPECT_EQ(fs().List(kKept).size(), 2u);
  EXPECT_EQ(fs().Content(In(kInstall, "TEMP\\notes.txt")), "the user's notes");
  // Nothing of the run is left but the log and the record beside it.
  std::vector<std::string> uninst;
  for (const auto& e : fs().List(In(kInstall, "UNINST"))) uninst.push_back(e.name);
  EXPECT_EQ(uninst, (std::vector<std::string>{"rirovero1_0.kept", "rirovero1_0.log",
                                              "rirovero1_0.rec", "RIrovEROUninstall.lnk"}));
}

// A second installation finds the add-on's own files in place: the first original stays the
// one that goes back, and a file the first one created is no original.
TEST_F(FilePlacementTest, SecondInstallationKeepsTheFirstOriginal) {
  SetPayload(ZipBuilder().Add(Entry("readme_en.txt", "new readme")).Add(Entry("NEW/x.txt", "x")));
  Run();
  const std::string log = fs().Content(kLog);
  const std::string record = fs().Content(kRecord);
  Run();
  ASSERT_TRUE(run().Finished());
  EXPECT_EQ(fs().Content(kLog), log);
  EXPECT_EQ(fs().Content(kRecord), record);
  EXPECT_EQ(fs().Content(In(kKept, "1")), "base");
  EXPECT_EQ(fs().List(kKept).size(), 1u);
}

// Only the run writes the log and what lies beside it: a payload's copies are refused, so
// that a forged log is never merged, and the paths it names stay.
TEST_F(FilePlacementTest, PayloadsOwnUninstallFilesAreRefused) {
  const std::string forged = "forged|\r\nC:\\QV4\\results.dat\r\n";
  SetPayload(ZipBuilder()
                 .Add(Entry("UNINST/rirovero1_0.log", forged))
                 .Add(Entry("uninst/RIROVERO1_0.REC", "RIrovERO uninstall record 1\r\n"))
                 .Add(Entry("UNINST/rirovero1_0.kept/1", "kept?"))
                 .Add(Entry("UNINST/rirovero1_0.run", "journal?"))
                 .Add(Entry("a.txt", "a")));
  Run();
  ASSERT_TRUE(run().Finished());
  EXPECT_EQ(problems().files_not_created,
            "\"C:\\QV4\\UNINST\\rirovero1_0.log\", \"C:\\QV4\\uninst\\RIROVERO1_0.REC\", "
            "\"C:\\QV4\\UNINST\\rirovero1_0.kept\\1\", \"C:\\QV4\\UNINST\\rirovero1_0.run\", ");
  EXPECT_EQ(fs().Content(kLog).find("results.dat"), std::string::npos);
  EXPECT_EQ(fs().Content(kRecord), "RIrovERO uninstall record 1\r\ndir|C:\\QV4\\UNINST\r\ndir|" +
                                       std::string(kGroup) +
                                       "\r\nsum|0000000000000001|E8B7BE43|C:\\QV4\\a.txt\r\n");
  EXPECT_FALSE(fs().FileExists(In(kKept, "1")));
}

// Entries that name one path twice, also in another letter case: the last one is in place,
// the path is in the log once, and the first one is the run's own, no original.
TEST_F(FilePlacementTest, APathEntersTheLogOnce) {
  SetPayload(ZipBuilder()
                 .Add(Entry("a.txt", "first"))
                 .Add(Entry("sub/b.txt", "b1"))
                 .Add(Entry("A.TXT", "second"))
                 .Add(Entry("SUB/B.txt", "b2")));
  Run();
  ASSERT_TRUE(run().Finished());
  const std::string log = fs().Content(kLog);
  EXPECT_NE(log.find("|\r\nC:\\QV4\\a.txt\r\nC:\\QV4\\sub\\b.txt\r\nC:\\QV4\\UNINST"),
            std::string::npos)
      << log;
  EXPECT_EQ(fs().Content(In(kInstall, "a.txt")), "second");
  EXPECT_FALSE(fs().DirExists(kKept));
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
