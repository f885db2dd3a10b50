// The journal that lets a failed or killed run put everything back.
#include "records/install_journal.h"

#include <gtest/gtest.h>

#include <functional>

#include "decode/crc32.h"
#include "tests/fakes/fake_system.h"

namespace {

using platform::kAttrArchive;
using platform::kAttrReadOnly;

class MachineTest : public ::testing::Test {
 protected:
  MachineTest() { fs.AddDrive('C'); }
  fakes::FakeWindows win;
  fakes::FakeFileSystem& fs = win.files;
};

// The journal of a run on a machine with the user's files: every kind of change a run makes,
// one step after the other.
class JournalTest : public MachineTest {
 protected:
  static constexpr char kRun[] = "C:\\App\\UNINST\\x.run";
  static constexpr char kKeep[] = "C:\\App\\UNINST\\x.kept";
  static constexpr char kStaging[] = "C:\\App\\UNINST\\x.tmp";
  static constexpr uint32_t kOld = 0x50210000;

  JournalTest() { UserFiles(); }

  void UserFiles() {
    fs.AddDir("C:\\App\\UNINST");
    fs.AddFile("C:\\App\\f.txt", "original", kOld);
    fs.SetAttributes("C:\\App\\f.txt", kAttrReadOnly | kAttrArchive);
    fs.AddFile("C:\\App\\g.txt", "another", kOld);
    fs.AddFile("C:\\App\\same.txt", "same bytes", kOld);
  }

  // A staged file of the run, read-only as a stored attribute may make it, and its sum.
  std::string Staged(const std::string& name, const std::string& content = "") {
    const std::string path = std::string(kStaging) + "\\" + name;
    fs.AddFile(path, content.empty() ? "new " + name : content);
    fs.SetAttributes(path, kAttrReadOnly);
    return path;
  }
  static FileSum SumOf(const std::string& content) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(content.data());
    return {static_cast<int64_t>(content.size()),
            ~crc32::Update(0xFFFFFFFF, bytes, content.size())};
  }
  bool Move(InstallJournal& j, const std::string& name, const std::string& target,
            const std::string& content = "") {
    return j.MoveInto(Staged(name, content), target,
                      SumOf(content.empty() ? "new " + name : content));
  }

  // The run's changes in order: staging, folders, a new file, a file replaced twice, one
  // replaced by the same bytes, a move refused by a file in its place, a file deleted, a file
  // written in place.
  std::vector<std::function<void(InstallJournal&)>> Steps() {
    using Keep = InstallJournal::Keep;
    return {
        [&](InstallJournal& j) { ASSERT_TRUE(j.MakeStagingDir(kStaging)); },
        [&](InstallJournal& j) { j.ForceDirectories("C:\\App\\new\\deeper"); },
        [&](InstallJournal& j) { ASSERT_TRUE(Move(j, "n", "C:\\App\\new\\deeper\\n")); },
        [&](InstallJournal& j) { ASSERT_TRUE(j.KeepAside("C:\\App\\f.txt", Keep::UntilRemoval)); },
        [&](InstallJournal& j) { ASSERT_TRUE(Move(j, "f1", "C:\\App\\f.txt")); },
        [&](InstallJournal& j) { ASSERT_TRUE(j.KeepAside("C:\\App\\f.txt", Keep::UntilRemoval)); },
        [&](InstallJournal& j) { j.MoveInto(Staged("f2"), "C:\\App\\f.txt", std::nullopt); },
        [&](InstallJournal& j) {
          ASSERT_TRUE(j.KeepAside("C:\\App\\same.txt", Keep::UntilRemoval));
        },
        // The original comes back where a file of the same bytes was: only the replay's marks
        // tell which of the two is there.
        [&](InstallJournal& j) { ASSERT_TRUE(Move(j, "same", "C:\\App\\same.txt", "same bytes")); },
        // Refused by the user's file, with and without a known sum: only the file's absence
        // from the journal keeps a rollback from erasing it when its sum is not known.
        [&](InstallJournal& j) { ASSERT_FALSE(Move(j, "g", "C:\\App\\g.txt")); },
        [&](InstallJournal& j) {
          ASSERT_FALSE(j.MoveInto(Staged("g0"), "C:\\App\\g.txt", std::nullopt));
        },
        [&](InstallJournal& j) { ASSERT_TRUE(j.KeepAside("C:\\App\\g.txt", Keep::ForTheRun)); },
        [&](InstallJournal& j) {
          j.FileCreated("C:\\App\\written.txt");
          fs.AddFile("C:\\App\\written.txt", "partly");
        },
    };
  }
};

// Stopped after any step, the run is undone by its rollback or, when it was killed, from its
// journal file by the next run: the machine is as before, byte for byte, with attributes and
// dates, and the journal file is gone.
TEST_F(JournalTest, ARunStoppedAtAnyStepIsPutBackAsBefore) {
  const std::string before = fs.Listing();
  const size_t count = Steps().size();
  for (size_t done = 0; done <= count; ++done) {
    for (bool killed : {false, true}) {
      SCOPED_TRACE(std::to_string(done) + (killed ? " steps, killed" : " steps, rolled back"));
      fs = fakes::FakeFileSystem();
      fs.AddDrive('C');
      UserFiles();
      {
        InstallJournal journal;
        ASSERT_TRUE(journal.Start(kRun, kKeep));
        const auto steps = Steps();
        for (size_t i = 0; i < done; ++i) steps[i](journal);
        if (!killed) {
          EXPECT_EQ(journal.RollBack(), std::vector<std::string>{});
        }
      }
      if (killed) {
        EXPECT_EQ(InstallJournal::PutBackUnfinishedRun(kRun), std::vector<std::string>{});
      }
      EXPECT_EQ(fs.Listing(), before);
    }
  }
}

// A put-back killed after any of its own changes to the disk (a file deleted, an original
// moved back, a step marked done...) and run again still brings back the machine as it was:
// a replay never undoes a step twice.
TEST_F(JournalTest, APutBackKilledAtAnyStepAndRunAgainLosesNothing) {
  const std::string before = fs.Listing();
  for (bool rolled_back : {false, true}) {
    for (int64_t changes = 0;; ++changes) {
      SCOPED_TRACE((rolled_back ? "rollback killed after " : "put-back killed after ") +
                   std::to_string(changes) + " changes");
      bool killed = false;
      {
        InstallJournal journal;
        fs = fakes::FakeFileSystem();
        fs.AddDrive('C');
        UserFiles();
        ASSERT_TRUE(journal.Start(kRun, kKeep));
        for (const auto& step : Steps()) step(journal);
        fs.KillAfter(changes);
        try {
          if (rolled_back) {
            journal.RollBack();
          } else {
            InstallJournal::PutBackUnfinishedRun(kRun);
          }
        } catch (const fakes::FakeFileSystem::Killed&) {
          killed = true;
        }
        fs.KillAfter(-1);
      }
      EXPECT_EQ(InstallJournal::PutBackUnfinishedRun(kRun), std::vector<std::string>{});
      EXPECT_EQ(fs.Listing(), before);
      if (!killed) break;
    }
  }
}

// What cannot go back (the new file is in use) is reported once; the original waits in the
// keep directory and the journal file keeps what is left, so the next run puts it back.
TEST_F(JournalTest, WhatCannotGoBackStaysNotedForTheNextRun) {
  const std::string before = fs.Listing();
  {
    InstallJournal journal;
    ASSERT_TRUE(journal.Start(kRun, kKeep));
    for (const auto& step : Steps()) step(journal);
    fs.Lock("C:\\App\\f.txt");
    EXPECT_EQ(journal.RollBack(), std::vector<std::string>{"C:\\App\\f.txt"});
  }
  EXPECT_EQ(fs.Content(std::string(kKeep) + "\\1"), "original");
  EXPECT_EQ(fs.Content("C:\\App\\g.txt"), "another");
  EXPECT_FALSE(fs.DirExists("C:\\App\\new"));
  EXPECT_TRUE(fs.FileExists(kRun));
  EXPECT_EQ(InstallJournal::PutBackUnfinishedRun(kRun),
            std::vector<std::string>{"C:\\App\\f.txt"});  // still in use
  fs.Unlock("C:\\App\\f.txt");
  EXPECT_EQ(InstallJournal::PutBackUnfinishedRun(kRun), std::vector<std::string>{});
  EXPECT_EQ(fs.Listing(), before);
}

TEST_F(JournalTest, JournalFilesOfKilledRuns) {
  const std::string kept = "|C:\\App\\UNINST\\x.kept\\1|C:\\App\\f.txt\r\n";
  const std::string first = "RIrovERO install journal 1\r\n";
  const std::pair<std::string, bool> cases[] = {
      {"", false},
      {"not a journal\r\n", false},
      {first + "kept|zz" + kept, false},
      {first + "kept|00000021|C:\\App\\f.txt\r\n", false},
      {first + "moved|C:\\App\\f.txt\r\n", false},
      {first + "file|\r\n", false},
      // Killed after the change was noted, before it was made.
      {first + "kept|00000021" + kept, true},
      {first + "staging|C:\\App\\UNINST\\x.tmp\r\n", true},
      // A change noted, then forgotten since it did not happen: the file is not the run's.
      {first + "file|C:\\App\\f.txt\r\nforget\r\n", true},
      // Noted, and the move failed onto the user's file, but the disk took no "forget": the
      // file there is not what the run placed.
      {first + "placed|0000000000000003|352441C2|C:\\App\\f.txt\r\n", true},
      // A step a replay undid before it was killed.
      {first + "file|C:\\App\\f.txt\r\ndone|1\r\n", true},
      {first + "file|C:\\App\\f.txt\r\ndone|2\r\n", false},
      {first + "placed|zz|352441C2|C:\\App\\f.txt\r\n", false},
      {first, true},
  };
  const std::string before = fs.Listing();
  for (const auto& [text, readable] : cases) {
    SCOPED_TRACE(text);
    fs.AddFile(kRun, text);
    const auto left = InstallJournal::PutBackUnfinishedRun(kRun);
    // A journal that cannot be read touches nothing and stays.
    EXPECT_EQ(left, readable ? std::vector<std::string>{} : std::vector<std::string>{kRun});
    EXPECT_EQ(fs.FileExists(kRun), !readable);
    fs.Erase(kRun);
    EXPECT_EQ(fs.Listing(), before);
  }
  // One that another installer holds open is not read.
  fs.AddFile(kRun, first + "file|C:\\App\\f.txt\r\n");
  fs.Lock(kRun);
  EXPECT_EQ(InstallJournal::PutBackUnfinishedRun(kRun), std::vector<std::string>{kRun});
  EXPECT_EQ(fs.Content("C:\\App\\f.txt"), "original");
  EXPECT_EQ(InstallJournal::PutBackUnfinishedRun("C:\\App\\UNINST\\none.run"),
            std::vector<std::string>{});
}

// The run is done: the originals named for the uninstaller wait, the run's own copies go
// (the add-on's first copy of a file it replaced twice), and so do the journal file and the
// staging directory with what is left in it, read-only files too.
TEST_F(JournalTest, CommitKeepsTheNamedOriginalsAndClearsTheRunsOwn) {
  InstallJournal journal;
  ASSERT_TRUE(journal.Start(kRun, kKeep));
  for (const auto& step : Steps()) step(journal);
  Staged("left over");
  const std::vector<KeptFile> originals = {{"C:\\App\\f.txt", "1", kAttrReadOnly | kAttrArchive},
                                           {"C:\\App\\same.txt", "3", kAttrArchive}};
  EXPECT_EQ(journal.KeptOriginals(), originals);
  // f.txt was made again without a known sum.
  EXPECT_EQ(journal.PlacedSums(),
            (std::vector<PlacedFile>{{"C:\\App\\new\\deeper\\n", SumOf("new n")},
                                     {"C:\\App\\same.txt", SumOf("same bytes")}}));
  EXPECT_EQ(journal.CreatedDirs(),
            (std::vector<std::string>{"C:\\App\\new", "C:\\App\\new\\deeper", kKeep}));
  journal.Commit({"1", "3"});
  EXPECT_EQ(fs.Content(std::string(kKeep) + "\\1"), "original");
  EXPECT_EQ(*fs.DosDateTime(std::string(kKeep) + "\\1"), kOld);
  EXPECT_FALSE(fs.FileExists(std::string(kKeep) + "\\2"));
  // Deleted by the run, its place empty: kept, as nothing replaces it.
  EXPECT_EQ(fs.Content(std::string(kKeep) + "\\3"), "same bytes");
  EXPECT_EQ(fs.Content(std::string(kKeep) + "\\4"), "another");
  EXPECT_FALSE(fs.FileExists(kRun));
  EXPECT_FALSE(fs.DirExists(kStaging));
  EXPECT_EQ(fs.Content("C:\\App\\f.txt"), "new f2");
}

}  // namespace
