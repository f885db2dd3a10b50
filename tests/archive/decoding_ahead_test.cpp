// Entries decoded ahead on threads: the caller sees what it sees with one thread — the same
// events in the same order with the same arguments, the same files with the same bytes, times
// and modes — also when entries fail, a handler stops the run or the archive ends early, and
// nothing of the files in flight stays behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "archive/UnZipper.h"
#include "tests/support/archive_file.h"
#include "tests/support/sha256.h"
#include "tests/support/zip_builder.h"

namespace {

namespace fs = std::filesystem;

// Sizes around the block of 16000 bytes, the smallest entry worth a thread and the largest
// decoded into memory. `cut_short`: the last entry's data reach past the end of the archive.
std::string Mixed(bool cut_short = false) {
  ZipBuilder b;
  int n = 0;
  for (size_t size : {0u, 7u, 4095u, 4096u, 16000u, 16001u, 70000u, 262144u, 262145u}) {
    for (const char* dir : {"", "d/", "d/e/"}) {
      const std::string name = std::string(dir) + "f" + std::to_string(n++);
      b.Add({.name = name, .data = std::string(size, static_cast<char>('a' + n % 26))});
    }
  }
  b.Add({.name = "d/empty/"});
  b.Add({.name = "bad", .data = std::string(40000, 'b'), .crc = 1});
  b.Add({.name = "longer", .data = std::string(50000, 'l'), .uncompressed_size = 20000});
  b.Add({.name = "locked", .data = std::string(30000, 'k'), .password = "pw"});
  b.Add({.name = "d/last", .data = std::string(90000, 'z')});
  if (cut_short) b.Add({.name = "cut", .data = std::string(30000, 'c'), .compressed_size = 200000});
  return b.Build();
}

struct Outcome {
  std::vector<std::string> events;
  std::string error;
  int result = -1;
  std::vector<std::string> tree;  // path, kind, size, time, mode and digest of everything
};

std::vector<std::string> Tree(const fs::path& root) {
  std::vector<std::string> all;
  if (!fs::exists(root)) return all;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    std::string line = fs::relative(e.path(), root).generic_string();
    // A folder that no entry dates has the time of its making.
    line += e.is_directory() ? " dir"
                             : " " + std::to_string(e.file_size()) + " " +
                                   std::to_string(e.last_write_time().time_since_epoch().count());
    line += " " + std::to_string(static_cast<int>(e.status().permissions()));
    if (!e.is_directory()) {
      std::ifstream in(e.path(), std::ios::binary);
      line += " " + Sha256Hex(std::string(std::istreambuf_iterator<char>(in), {}));
    }
    all.push_back(line);
  }
  std::sort(all.begin(), all.end());
  return all;
}

// Every entry of `archive` with `threads`; `setup` adds to the settings and handlers.
Outcome ExtractWith(int threads, const std::string& archive, const fs::path& dest,
                    const std::function<void(TUnZipper&, Outcome&)>& setup) {
  Outcome run;
  TUnZipper zip;
  zip.Threads = threads;
  zip.SmallestAhead = 0;
  zip.DoAll = true;
  zip.RecreateDirs = true;
  zip.OverwriteMode = Always;
  zip.Password = "pw";
  zip.SetDestDir(dest.string());
  zip.SetZipName(archive);
  auto& ev = run.events;
  // Paths as seen below the destination: the two runs have folders of their own.
  const auto below = [prefix = dest.string()](std::string p) {
    return p.rfind(prefix, 0) == 0 ? p.substr(prefix.size()) : p;
  };
  zip.OnStartUnZipInfo = [&](TUnZipper*, int n, int64_t total, bool&) {
    ev.push_back("info " + std::to_string(n) + " " + std::to_string(total));
  };
  zip.OnStartUnZip = [&](TUnZipper*, int i, const std::string& p, bool&) {
    ev.push_back("start " + std::to_string(i) + " " + below(p));
  };
  zip.OnFilePercentDone = [&](TUnZipper*, int p) { ev.push_back("file% " + std::to_string(p)); };
  zip.OnTotalPercentDone = [&](TUnZipper*, int p) { ev.push_back("total% " + std::to_string(p)); };
  zip.OnEndUnZip = [&](TUnZipper*, int i, const std::string& p) {
    ev.push_back("end " + std::to_string(i) + " " + below(p));
  };
  zip.OnSkippingFile = [&](TUnZipper*, TSkipReason r, const std::string& name, int i) {
    ev.push_back("skip " + std::to_string(r) + " " + name + " " + std::to_string(i));
  };
  zip.OnBadCRC = [&](TUnZipper*, uint32_t calc, uint32_t stored, int i) {
    ev.push_back("crc " + std::to_string(calc) + " " + std::to_string(stored) + " " +
                 std::to_string(i));
  };
  setup(zip, run);
  try {
    run.result = zip.UnZip();
  } catch (const std::exception& e) {
    run.error = e.what();
  }
  run.tree = Tree(dest);
  return run;
}

void ExpectSame(const Outcome& one, const Outcome& many) {
  EXPECT_EQ(one.events, many.events);
  EXPECT_EQ(one.error, many.error);
  EXPECT_EQ(one.result, many.result);
  EXPECT_EQ(one.tree, many.tree);
}

// Runs each case with one thread and with four, each into a folder of its own that `prepare`
// fills first, and compares everything.
void Compare(const std::string& bytes, const std::function<void(const fs::path&)>& prepare,
             const std::function<void(TUnZipper&, Outcome&)>& setup) {
  ScratchDir one;
  ScratchDir many;
  prepare(one.path() / "out");
  prepare(many.path() / "out");
  const Outcome a = ExtractWith(1, WriteArchive(one, "t.zip", bytes), one.path() / "out", setup);
  const Outcome b = ExtractWith(4, WriteArchive(many, "t.zip", bytes), many.path() / "out", setup);
  ExpectSame(a, b);
}

void Nothing(const fs::path&) {}

TEST(DecodingAhead, SameEventsAndFilesAsOneThread) {
  struct Case {
    const char* name;
    std::function<void(TUnZipper&, Outcome&)> setup;
  };
  const std::vector<Case> cases = {
      {"extract", [](TUnZipper&, Outcome&) {}},
      {"test only", [](TUnZipper& z, Outcome&) { z.TestOnly = true; }},
      {"handler skips",
       [](TUnZipper& z, Outcome&) {
         z.OnStartUnZip = [recorded = z.OnStartUnZip](TUnZipper* sender, int i,
                                                      const std::string& p, bool& skip) {
           recorded(sender, i, p, skip);
           skip = i % 3 == 0;
         };
       }},
      {"no overwrite", [](TUnZipper& z, Outcome&) { z.OverwriteMode = Never; }},
      {"asked",
       [](TUnZipper& z, Outcome& r) {
         z.OverwriteMode = Prompt;
         z.OnPromptForOverwrite = [&r](TUnZipper*, bool& overwrite, int i, std::string&) {
           r.events.push_back("ask " + std::to_string(i));
           overwrite = i % 2 == 0;
         };
       }},
  };
  // Files to replace or keep, and a folder where a file must go (it cannot be made).
  const auto earlier_files = [](const fs::path& out) {
    fs::create_directories(out / "d");
    fs::create_directories(out / "f21");
    for (const fs::path& earlier : {out / "f6", out / "d" / "f19"}) {
      std::ofstream(earlier) << "earlier";
      fs::last_write_time(earlier, fs::file_time_type{});
    }
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Compare(Mixed(), Nothing, c.setup);
    Compare(Mixed(), earlier_files, c.setup);
  }
}

// The program may be ended while a question waits (Ctrl-C at a prompt ends it at once): by then
// nothing decoded ahead is on disk.
// A lone entry cannot be split: it is decoded by the caller, with no folder for files in flight.
TEST(DecodingAhead, ALoneEntryStaysWithTheCaller) {
  ZipBuilder b;
  b.Add({.name = "only", .data = std::string(300000, 'o')});
  ScratchDir scratch;
  const fs::path out = scratch.path() / "out";
  fs::create_directories(out);
  bool in_flight_folder = true;
  const Outcome run =
      ExtractWith(4, WriteArchive(scratch, "t.zip", b.Build()), out, [&](TUnZipper& zip, Outcome&) {
        zip.OnStartUnZip = [&](TUnZipper*, int, const std::string&, bool&) {
          in_flight_folder = fs::exists(out / ".unzipper.0");
        };
      });
  EXPECT_EQ(run.result, 1);
  EXPECT_FALSE(in_flight_folder);
}

TEST(DecodingAhead, NothingInFlightWhileAQuestionWaits) {
  ScratchDir dir;
  const fs::path out = dir.path() / "out";
  fs::create_directories(out / "d");
  std::ofstream(out / "f18") << "earlier";
  std::ofstream(out / "d" / "last") << "earlier";
  int asked = 0;
  const Outcome run =
      ExtractWith(4, WriteArchive(dir, "t.zip", Mixed()), out, [&](TUnZipper& z, Outcome&) {
        z.OverwriteMode = Prompt;
        z.OnPromptForOverwrite = [&](TUnZipper*, bool& overwrite, int, std::string&) {
          ++asked;
          for (const auto& e : fs::directory_iterator(out)) {
            EXPECT_EQ(e.path().filename().string().rfind(".unzipper.", 0), std::string::npos);
          }
          overwrite = true;
        };
      });
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(run.error, "");
}

// A handler that stops the run in the middle of an entry, or an archive cut short: the entries
// before stay, and nothing else — no partial file, no file in flight, no folder of them.
TEST(DecodingAhead, AStopLeavesWhatOneThreadLeaves) {
  for (int stop_at : {1, 5, 17, 40}) {
    SCOPED_TRACE("stop at block " + std::to_string(stop_at));
    Compare(Mixed(), Nothing, [stop_at](TUnZipper& z, Outcome&) {
      z.OnFilePercentDone = [recorded = z.OnFilePercentDone, stop_at, blocks = 0](TUnZipper* sender,
                                                                                  int p) mutable {
        recorded(sender, p);
        if (++blocks == stop_at) throw EFatalUnzipError("stopped");
      };
    });
  }
  Compare(Mixed(true), Nothing, [](TUnZipper&, Outcome&) {});
}

}  // namespace
