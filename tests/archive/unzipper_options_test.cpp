// The unzipper program's options, run as a user runs them: what each combination extracts,
// the exit status and the reason it gives on standard error.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "tests/archive/unzipper_program.h"
#include "tests/support/archive_file.h"
#include "tests/support/zip_builder.h"

namespace {

namespace fs = std::filesystem;

using Files = std::map<std::string, std::string>;  // path under the destination -> content

// Every file under `root`, "/" separated.
Files FilesUnder(const fs::path& root) {
  Files files;
  if (!fs::exists(root)) return files;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    files[fs::relative(e.path(), root).generic_string()] =
        std::string(std::istreambuf_iterator<char>(in), {});
  }
  return files;
}

const std::map<std::string, std::string>& Archives() {
  static const std::map<std::string, std::string> archives = {
      {"plain", ZipBuilder()
                    .Add({.name = "a.txt", .data = "new a"})
                    .Add({.name = "dir/b.txt", .data = "new b"})
                    .Build()},
      {"bad-crc", ZipBuilder()
                      .Add({.name = "a.txt", .data = "new a"})
                      .Add({.name = "bad.txt", .data = "damaged", .crc = 0x12345678})
                      .Build()},
      {"locked", ZipBuilder().Add({.name = "s.txt", .data = "secret", .password = "pw"}).Build()},
      {"unsafe", ZipBuilder()
                     .Add({.name = "../evil.txt", .data = "evil"})
                     .Add({.name = "ok.txt", .data = "ok"})
                     .Build()},
      {"not-a-zip", std::string(100, 'x')},
  };
  return archives;
}

struct OptionCase {
  std::string options;  // before the archive; "-d DEST" is added
  std::string archive;  // a name in Archives()
  std::string pattern;  // after the archive
  Files existing;       // in the destination beforehand
  int status;
  std::string error;  // a piece of standard error ("" when it must stay empty)
  Files files;        // in the destination afterwards
};

const Files kOld = {{"a.txt", "old a"}};

const std::vector<OptionCase>& Cases() {
  static const std::vector<OptionCase> cases = {
      {"", "plain", "", {}, 0, "", {{"a.txt", "new a"}, {"dir/b.txt", "new b"}}},
      {"-j", "plain", "", {}, 0, "", {{"a.txt", "new a"}, {"b.txt", "new b"}}},
      {"", "plain", "dir/*", {}, 0, "", {{"dir/b.txt", "new b"}}},
      {"", "plain", "nothing*", {}, 1, "no entry matches", {}},
      // An existing file: replaced with -o, kept with -n, and kept when nobody answers.
      {"-o", "plain", "", kOld, 0, "", {{"a.txt", "new a"}, {"dir/b.txt", "new b"}}},
      {"-n",
       "plain",
       "",
       kOld,
       1,
       "a.txt: exists, not replaced",
       {{"a.txt", "old a"}, {"dir/b.txt", "new b"}}},
      {"",
       "plain",
       "",
       kOld,
       1,
       "File Exists Alert: Replace existing file a.txt? [y/n]",
       {{"a.txt", "old a"}, {"dir/b.txt", "new b"}}},
      // Testing writes nothing and fails on a bad entry.
      {"-t", "plain", "", {}, 0, "", {}},
      {"-t", "bad-crc", "", {}, 1, "bad.txt: bad CRC", {}},
      {"", "bad-crc", "", {}, 1, "1 of 2 entries had problems", {{"a.txt", "new a"}}},
      {"-P pw", "locked", "", {}, 0, "", {{"s.txt", "secret"}}},
      {"-P nope", "locked", "", {}, 1, "s.txt: wrong password", {}},
      {"-t -P nope", "locked", "", {}, 1, "s.txt: wrong password", {}},
      {"", "unsafe", "", {}, 1, "evil.txt: unsafe path", {{"ok.txt", "ok"}}},
      {"-l", "plain", "", {}, 0, "", {}},
      {"", "not-a-zip", "", {}, 2, "Incomplete Zip File", {}},
      {"-l -t", "plain", "", {}, 3, "usage:", {}},
      {"-l", "plain", "a.txt", {}, 3, "usage:", {}},
      {"-x", "plain", "", {}, 3, "usage:", {}},
  };
  return cases;
}

TEST(UnzipperOptions, EachCombinationExtractsReportsAndExitsAsStated) {
  for (const OptionCase& c : Cases()) {
    SCOPED_TRACE(c.options + " " + c.archive + " " + c.pattern);
    ScratchDir dir;
    const fs::path dest = dir.path() / "dest";
    for (const auto& [path, content] : c.existing) dir.Write("dest/" + path, content);
    const std::string archive = WriteArchive(dir, c.archive + ".zip", Archives().at(c.archive));
    const std::string pattern = c.pattern.empty() ? "" : Quoted(c.pattern);
    const UnzipperRun run = RunUnzipper(c.options + " -d " + Quoted(dest.string()) + " " +
                                        Quoted(archive) + " " + pattern);
    EXPECT_EQ(run.code, c.status);
    if (c.error.empty()) {
      EXPECT_EQ(run.errors, "");
    } else {
      EXPECT_NE(run.errors.find(c.error), std::string::npos) << run.errors;
    }
    EXPECT_EQ(FilesUnder(dest), c.files);
  }
}

}  // namespace
