// Every fixture archive made by an independent tool extracts as its manifest says.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "archive/UnZipper.h"
#include "platform/file_system.h"
#include "tests/support/fixtures.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/sha256.h"

namespace {

struct Outcome {
  std::string kind;  // ok, bad-crc, bad-password, unsupported, skipped
  std::string path;
};

struct ExtractionRun {
  std::map<std::string, Outcome> outcomes;  // by reader name
  std::string error;                        // exception message, if UnZip failed
  int result = -1;
};

// `threads` above 1: every entry that can be is decoded ahead of its turn, small ones too.
ExtractionRun Extract(const std::string& archive, const std::string& password,
                      const std::string& dest, int threads) {
  ExtractionRun run;
  TUnZipper zip;
  zip.Threads = threads;
  zip.SmallestAhead = 0;
  zip.SetDestDir(dest);
  zip.SetZipName(FixturePath(archive));
  zip.Password = password;
  zip.DoAll = true;
  zip.RecreateDirs = true;
  zip.OverwriteMode = Always;
  zip.OnEndUnZip = [&](TUnZipper* z, int i, const std::string& path) {
    run.outcomes[z->FullName(i)] = {"ok", path};
  };
  zip.OnBadCRC = [&](TUnZipper* z, uint32_t, uint32_t, int i) {
    run.outcomes[z->FullName(i)] = {"bad-crc", ""};
  };
  zip.OnSkippingFile = [&](TUnZipper*, TSkipReason reason, const std::string& name, int) {
    const bool unsupported = reason == srUnsupportedMethod || reason == srUnsupportedEncryption;
    run.outcomes[name] = {reason == srBadPassword ? "bad-password"
                          : unsupported           ? "unsupported"
                                                  : "skipped",
                          ""};
  };
  try {
    run.result = zip.UnZip();
  } catch (const std::exception& e) {
    run.error = e.what();
  }
  return run;
}

std::string FileContent(const std::string& path) {
  auto f = platform::Files().Open(path, platform::FileMode::Read);
  std::string data(static_cast<size_t>(f->Size()), '\0');
  f->Read(data.data(), static_cast<int32_t>(data.size()));
  return data;
}

std::set<std::filesystem::path> Tree(const std::filesystem::path& root) {
  std::set<std::filesystem::path> all;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root)) all.insert(e.path());
  return all;
}

// With one thread, and with entries decoded ahead on three.
TEST(FixtureArchives, EveryRowGivesItsOutcome) {
  std::map<std::pair<std::string, std::string>, std::vector<ManifestRow>> groups;
  for (const auto& row : ReadManifest()) groups[{row.archive, row.password}].push_back(row);

  for (const auto& [key, rows] : groups) {
    for (int threads : {1, 3}) {
      const auto& [archive, password] = key;
      SCOPED_TRACE(archive + " password '" + password + "' threads " + std::to_string(threads));
      ScratchDir scratch;
      const std::string dest = (scratch.path() / "out").string();
      const ExtractionRun run = Extract(archive, password, dest, threads);
      // Two central records naming one local header make the whole directory unreadable.
      const bool duplicate_offsets = std::any_of(rows.begin(), rows.end(), [](const auto& r) {
        return r.expected == "error:dup-local-offset";
      });
      if (duplicate_offsets) {
        EXPECT_EQ(run.error, "Duplicate Object index");
        continue;
      }
      for (const auto& row : rows) {
        SCOPED_TRACE(row.name + " expected " + row.expected);
        const auto found = run.outcomes.find(ReaderName(row));
        const std::string kind = found == run.outcomes.end() ? "" : found->second.kind;
        if (row.expected == "ok") {
          ASSERT_EQ(kind, "ok") << run.error;
          EXPECT_EQ(Sha256Hex(FileContent(found->second.path)), row.sha256);
        } else if (row.expected == "bad-crc" || row.expected == "error:bad-deflate-data") {
          EXPECT_EQ(kind, "bad-crc");
        } else if (row.expected == "error:unknown-method") {
          EXPECT_EQ(kind, "unsupported");
        } else if (row.expected == "bad-password") {
          EXPECT_EQ(kind, "bad-password");
        } else if (row.expected == "error:not-a-zip" ||
                   row.expected == "error:truncated-no-end-record") {
          EXPECT_EQ(run.error, "Incomplete Zip File");
        } else if (row.expected == "error:no-entries") {
          EXPECT_EQ(run.result, 0);
          EXPECT_EQ(run.error, "");
        }
        // A name with a root or a drive is placed under the destination like any other (the
        // check of the whole tree below covers it); a name that climbs out is skipped.
        const bool contained =
            row.expected == "error:unsafe-path" && row.name.find("..") == std::string::npos;
        if (row.expected != "ok" && row.expected != "dir" && !contained &&
            found != run.outcomes.end()) {
          EXPECT_EQ(found->second.path, "") << "a rejected entry left a file";
        }
      }
      // Whatever the names say, nothing lands outside the destination.
      for (const auto& p : Tree(scratch.path())) {
        EXPECT_EQ(p.string().rfind(dest, 0), 0u) << p;
      }
    }
  }
}

}  // namespace

namespace {

// AES: a second password from the handler opens the entries the first could not; a failing
// authentication code lets no byte through, not even to a sink that takes the bytes as they
// come.
TEST(FixtureArchives, AesAsksAgainAndWritesNothingUnauthenticated) {
  ScratchDir scratch;
  TUnZipper zip;
  zip.SetDestDir((scratch.path() / "out").string());
  zip.SetZipName(FixturePath("e99-aes256-7z.zip"));
  zip.Password = "wrong";
  zip.DoAll = true;
  zip.RecreateDirs = true;
  int asked = 0;
  zip.OnBadPassword = [&](TUnZipper*, int, std::string& password) {
    ++asked;
    password = "secret";
  };
  EXPECT_EQ(zip.UnZip(), 5);  // four files and the folder
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(Sha256Hex(FileContent((scratch.path() / "out" / "text.txt").string())),
            "912392cc9090580e1d498c914ef05848025a764acaf9c36e7250429f1930ff42");

  TUnZipper tampered;
  tampered.SetZipName(FixturePath("n-aes-flipped-mac.zip"));
  tampered.Password = "secret";
  tampered.DoAll = true;
  tampered.TestOnly = true;
  int64_t sunk = 0;
  tampered.DecodedDataSink = [&](const uint8_t*, uint32_t n) { sunk += n; };
  EXPECT_EQ(tampered.UnZip(), 3);  // the files but text.txt
  EXPECT_EQ(sunk, 40000 + 11);     // mixed.bin and docs/short.txt; nothing of text.txt
}

}  // namespace

namespace {

// A wrong password that passes the header check is found out by the CRC. What it decoded is
// gone before the caller is asked for another (the program may be ended at that question), and
// the file the entry was to replace stays as it was.
TEST(FixtureArchives, WrongPasswordFoundByTheCrcLeavesNothingWhileAsking) {
  ScratchDir scratch;
  scratch.Write("out/data/exact32769.bin", "earlier");
  TUnZipper zip;
  zip.SetDestDir(scratch.str() + "/out");
  zip.SetZipName(FixturePath("e00-store-zip0-P.zip"));
  zip.SetFilesList({"data\\exact32769.bin"});
  zip.RecreateDirs = true;
  zip.OverwriteMode = Always;
  zip.Password = "wrong-0112";
  std::set<std::filesystem::path> while_asked;
  zip.OnBadPassword = [&](TUnZipper*, int, std::string&) {
    while_asked = Tree(scratch.path() / "out");
  };
  EXPECT_EQ(zip.UnZip(), 0);
  EXPECT_EQ(while_asked.size(), 2u);  // the folder and the earlier file
  EXPECT_EQ(scratch.Read("out/data/exact32769.bin"), "earlier");
  EXPECT_EQ(Tree(scratch.path() / "out").size(), 2u);
}

}  // namespace
