// The cost of an installation grows with its files and no faster. The work asked of the file
// system and of the case-insensitive look-ups is counted for N files and for 8N, a quarter of
// them replacing files of the base product, all in one folder; installing again over the
// first installation merges its log and record; a run that fails after placing every file
// is undone by its abort path, or, killed there, by the next start. 8N files may cost about 8
// times the work (n log n stays under 9 times); a look-up that scans every path so far costs
// 64 times.
#include <gtest/gtest.h>

#include <functional>

#include "tests/engine/engine_fixture.h"
#include "tests/fakes/counting_file_system.h"

namespace {

constexpr int kFiles = 100;

class InstallGrowthTest : public EngineTest {
 protected:
  // The operations of an installation of `files` files and of a second one over it.
  // A fresh machine with a payload of `files` files.
  void Payload(int files) {
    Fresh();
    ZipBuilder zip;
    for (int i = 0; i < files; ++i) {
      const std::string name = std::to_string(i) + ".txt";
      if (i % 4 == 0) fs().AddFile(In(kInstall, "DATA\\" + name), "original " + name);
      zip.Add(Entry("Data/" + name, "new " + name));
    }
    SetPayload(zip);
  }

  // The operations of `work`.
  uint64_t Operations(const std::function<void()>& work) {
    fakes::CountingFileSystem counting(fs());
    platform::SetFileSystem(&counting);
    const uint64_t look_ups = platform::TextLocaleCalls();
    work();
    platform::SetFileSystem(&fs());
    return counting.Operations() + platform::TextLocaleCalls() - look_ups;
  }

  // The operations of an installation of `files` files and of a second one over it.
  uint64_t InstallOperations(int files) {
    Payload(files);
    return Operations([&] {
      Run();
      EXPECT_EQ(outcome(), InstallOutcome::Installed);
      Run();
      EXPECT_EQ(outcome(), InstallOutcome::Installed);
    });
  }

  // The operations of undoing a run of `files` files whose second volume is missing: by its
  // abort path, or by the next start when it is killed at the error it shows.
  uint64_t UndoOperations(int files, bool killed) {
    struct Killed {};
    Payload(files);
    config.VolumeCount = 2;
    const std::string before = fs().Listing();
    if (killed) {
      view().on_error = [] { throw Killed(); };
      EXPECT_THROW(Run(), Killed);
    }
    const uint64_t operations = Operations([&] {
      if (killed) {
        EXPECT_EQ(PutBackKilledRun(config, kInstall), std::vector<std::string>{});
      } else {
        Run();
        EXPECT_EQ(outcome(), InstallOutcome::Aborted);
      }
    });
    EXPECT_EQ(fs().Listing(), before);
    return operations;
  }
};

TEST_F(InstallGrowthTest, EightTimesTheFilesCostAtMostAboutEightTimesTheWork) {
  const uint64_t small = InstallOperations(kFiles);
  const uint64_t large = InstallOperations(8 * kFiles);
  EXPECT_LE(large, 9 * small) << kFiles << " files: " << small << ", " << 8 * kFiles
                              << " files: " << large;
}

TEST_F(InstallGrowthTest, UndoingEightTimesTheFilesCostsAtMostAboutEightTimesTheWork) {
  for (const bool killed : {false, true}) {
    SCOPED_TRACE(killed ? "put back by the next start" : "abort path");
    const uint64_t small = UndoOperations(kFiles, killed);
    const uint64_t large = UndoOperations(8 * kFiles, killed);
    EXPECT_LE(large, 9 * small) << kFiles << " files: " << small << ", " << 8 * kFiles
                                << " files: " << large;
  }
}

}  // namespace
