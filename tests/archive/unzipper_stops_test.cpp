// unzipper stopped on Windows by the console's events, in its own process as Windows stops it:
// the control handler is called on a thread of its own while the run writes a large entry over
// a file that was there. (Wine delivers none of these events but Ctrl-C to a real program.)
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/support/archive_file.h"
#include "tests/support/zip_builder.h"
#include "tools/unzipper/console.h"
#include "tools/unzipper/program.h"
#include "tools/unzipper/terminal.h"

namespace {

namespace fs = std::filesystem;

// What the handler's thread saw when the handler returned.
struct Seen {
  bool handled = false;
  bool written_left = true;
  std::string earlier;
};

// Ctrl-C and Ctrl+Break stop the run; after the console closed, a logoff or a shutdown Windows
// ends the program as soon as the handler returns, so it returns only once the run has removed
// what it was writing. Either way the entry's temporary file goes and the file it was to
// replace stays as it was.
TEST(UnzipperStops, ConsoleEventsRemoveWhatWasBeingWritten) {
  ScratchDir dir;
  const std::string archive = WriteArchive(
      dir, "big.zip",
      ZipBuilder().Add({.name = "big.bin", .data = std::string(32 << 20, 'b')}).Build());
  const struct {
    DWORD event;
    bool ending;
  } cases[] = {{CTRL_CLOSE_EVENT, true},
               {CTRL_LOGOFF_EVENT, true},
               {CTRL_SHUTDOWN_EVENT, true},
               {CTRL_BREAK_EVENT, false},
               {CTRL_C_EVENT, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.event);
    const std::string out = "out" + std::to_string(c.event);
    dir.Write(out + "/big.bin", "earlier");
    const fs::path written = dir.path() / out / "big.bin.~0";
    Seen seen;
    std::thread windows([&] {
      const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      while (!fs::exists(written) && std::chrono::steady_clock::now() < give_up) {
        std::this_thread::yield();
      }
      seen.handled = HandleConsoleEvent(c.event);
      seen.written_left = fs::exists(written);
      seen.earlier = dir.Read(out + "/big.bin");
    });
    Console console;
    const int code = RunUnzipper({"-o", "-q", "-d", dir.str() + "\\" + out, archive}, console);
    windows.join();
    EXPECT_EQ(code, 130);
    EXPECT_TRUE(seen.handled);
    if (c.ending) {
      EXPECT_FALSE(seen.written_left);
      EXPECT_EQ(seen.earlier, "earlier");
    }
    EXPECT_FALSE(fs::exists(written));
    EXPECT_EQ(dir.Read(out + "/big.bin"), "earlier");
  }
  EXPECT_FALSE(HandleConsoleEvent(CTRL_LOGOFF_EVENT + 10));  // not a stop: the next handler's
}

}  // namespace
