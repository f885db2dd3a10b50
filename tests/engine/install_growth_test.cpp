// The cost of an installation grows with its files and no faster. The work asked of the file
// system and of the case-insensitive look-ups is counted for N files and for 8N, a quarter of
// them replacing files of the base product, all in one folder; installing again over the
// first installation merges its log and record. 8N files may cost about 8 times the work
// (n log n stays under 9 times); a look-up that scans every path so far costs 64 times.
#include <gtest/gtest.h>

#include "tests/engine/engine_fixture.h"
#include "tests/fakes/counting_file_system.h"

namespace {

constexpr int kFiles = 100;

class InstallGrowthTest : public EngineTest {
 protected:
  // The operations of an installation of `files` files and of a second one over it.
  uint64_t InstallOperations(int files) {
    Fresh();
    ZipBuilder zip;
    for (int i = 0; i < files; ++i) {
      const std::string name = std::to_string(i) + ".txt";
      if (i % 4 == 0) fs().AddFile(In(kInstall, "DATA\\" + name), "original " + name);
      zip.Add(Entry("Data/" + name, "new " + name));
    }
    SetPayload(zip);
    fakes::CountingFileSystem counting(fs());
    platform::SetFileSystem(&counting);
    const uint64_t look_ups = platform::TextLocaleCalls();
    Run();
    EXPECT_EQ(outcome(), InstallOutcome::Installed);
    Run();
    EXPECT_EQ(outcome(), InstallOutcome::Installed);
    platform::SetFileSystem(&fs());
    return counting.Operations() + platform::TextLocaleCalls() - look_ups;
  }
};

TEST_F(InstallGrowthTest, EightTimesTheFilesCostAtMostAboutEightTimesTheWork) {
  const uint64_t small = InstallOperations(kFiles);
  const uint64_t large = InstallOperations(8 * kFiles);
  EXPECT_LE(large, 9 * small) << kFiles << " files: " << small << ", " << 8 * kFiles
                              << " files: " << large;
}

}  // namespace
