// The cost of a removal grows with the installation's files and no faster. rmvlogex removes
// an installation of N files and of 8N, a quarter of them replacing files of the base
// product, the rest in new folders of ten, and the work asked of the file system and of the
// case-insensitive look-ups is counted: reading the log, the record and the journal, the
// plan, every step and its mark, the rewrite. A removal killed half-way and finished by the
// next run is counted too. 8N files may cost about 8 times the work (n log n stays under 9
// times); a look-up that scans every path so far costs 64 times.
#include <gtest/gtest.h>

#include "platform/system_folders.h"
#include "tests/engine/engine_fixture.h"
#include "tests/fakes/counting_file_system.h"
#include "uninstaller/uninstall_program.h"

namespace {

constexpr int kFiles = 100;

class RemovalGrowthTest : public EngineTest {
 protected:
  // Installs `files` files on a fresh machine; returns the machine as it was before.
  std::string Install(int files) {
    Fresh();
    ZipBuilder zip;
    for (int i = 0; i < files; ++i) {
      const std::string name = std::to_string(i) + ".txt";
      if (i % 4 == 0) {
        fs().AddFile(In(kInstall, "DATA\\" + name), "original " + name, kOlder);
        zip.Add(Entry("Data/" + name, "new " + name));
      } else {
        zip.Add(Entry("New/" + std::to_string(i / 10) + "/" + name, "new " + name));
      }
    }
    SetPayload(zip);
    // The uninstaller finds the shortcuts' folders where the installation put them.
    folders().special[platform::kCsidlPrograms] = kPrograms;
    folders().special[platform::kCsidlDesktopDirectory] = kDesktop;
    const std::string before = fs().Listing();
    Run();
    EXPECT_EQ(outcome(), InstallOutcome::Installed);
    return before;
  }

  // The operations of rmvlogex removing an installation of `files` files, killed after
  // `kill_after` changes to the disk (negative: never) and then run again.
  uint64_t RemovalOperations(int files, int64_t kill_after) {
    const std::string before = Install(files);
    fakes::CountingFileSystem counting(fs());
    platform::SetFileSystem(&counting);
    const uint64_t look_ups = platform::TextLocaleCalls();
    if (kill_after >= 0) {
      fs().KillAfter(kill_after);
      EXPECT_THROW(RunUninstaller({"/S", kLog}), fakes::FakeFileSystem::Killed);
      fs().KillAfter(-1);
    }
    EXPECT_EQ(RunUninstaller({"/S", kLog}), kUninstallComplete);
    platform::SetFileSystem(&fs());
    // The round trip: the machine as it was, byte for byte, with attributes and dates.
    EXPECT_EQ(fs().Listing(), before);
    return counting.Operations() + platform::TextLocaleCalls() - look_ups;
  }
};

TEST_F(RemovalGrowthTest, EightTimesTheFilesCostAtMostAboutEightTimesTheWork) {
  for (const bool killed : {false, true}) {
    SCOPED_TRACE(killed ? "killed half-way and run again" : "one run");
    const uint64_t small = RemovalOperations(kFiles, killed ? kFiles : -1);
    const uint64_t large = RemovalOperations(8 * kFiles, killed ? 8 * kFiles : -1);
    EXPECT_LE(large, 9 * small) << kFiles << " files: " << small << ", " << 8 * kFiles
                                << " files: " << large;
  }
}

}  // namespace
