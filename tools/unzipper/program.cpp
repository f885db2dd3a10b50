// unzipper's run: list, test and extract zip archives with the installer's own zip reader, with
// the options and manners of the familiar unzip tools (see command_line.cpp for the usage).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <string>
#include <thread>
#include <vector>

#include "archive/UnZipper.h"
#include "archive/object_list.h"
#include "tools/unzipper/command_line.h"
#include "tools/unzipper/console.h"
#include "tools/unzipper/listing.h"
#include "tools/unzipper/method_names.h"
#include "tools/unzipper/program.h"
#include "tools/unzipper/questions.h"
#include "tools/unzipper/terminal.h"
#include "tools/unzipper/terminal_prompts.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitProblems = 1;
constexpr int kExitUnreadable = 2;
constexpr int kExitUsage = 3;

std::string Describe(TSkipReason reason, const TZipHeaderInfo& entry) {
  switch (reason) {
    case srBadPassword:
      return "wrong password";
    case srNoOverwrite:
      return "exists, not replaced";
    case srUnsafePath:
      return "unsafe path (leaves the destination or names a device), not extracted";
    case srFileOpenError:
      return "could not be created (the system refuses the name, or the file in its place)";
    case srNoFileName:
      return "data without a file name, not extracted";
    case srUnreadable:
      return "unreadable: the sizes of its data are not known";
    case srTruncated:
      return "cut short: the archive ends inside its data";
    case srUnsupportedMethod:
      return "unsupported method: " + MethodName(entry.DataMethod());
    case srUnsupportedEncryption:
      return entry.CompressionMethod == kAesMethod
                 ? "AES encryption without a readable AES field is not supported"
                 : "strong encryption is not supported";
    case srUnsafeLink:
      return "a link that would lead out of the destination, not made";
    case srThroughLink:
      return "a folder on its way is a symbolic link, not extracted";
  }
  return "skipped";
}

std::string Counted(long long n, const std::string& one, const std::string& many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// "extracted 3 files, 1 folder, 0.1 MB in 0.2 s"
std::string Summary(int files, int folders, int64_t bytes, double seconds) {
  char amounts[64];
  std::snprintf(amounts, sizeof amounts, "%.1f MB in %.1f s", static_cast<double>(bytes) / 1e6,
                seconds);
  return "extracted " + Counted(files, "file", "files") + ", " +
         Counted(folders, "folder", "folders") + ", " + amounts;
}

bool Chosen(const Options& o, const std::string& name) {
  bool chosen = o.patterns.empty();
  for (const std::string& pattern : o.patterns) chosen = chosen || IsMatch(pattern, name);
  for (const std::string& pattern : o.excluded) chosen = chosen && !IsMatch(pattern, name);
  return chosen;
}

// The reader on the named archive, asking and telling through the console. An archive
// without its end record (a download cut short) is searched for its entries, as a damaged one.
struct Reader {
  Reader(const Options& o, Console& console) : prompts(console) {
    zip.SetPrompts(&prompts);
    zip.IncompleteZipMode = izAssumeBad;
    zip.SetZipName(o.archive);
  }
  TerminalPrompts prompts;
  TUnZipper zip;
};

// True, after a line that says so, when the directory had to be rebuilt from local headers:
// what was found may not be all the archive held.
bool ReportDamage(const TUnZipper& zip, const Options& o, Console& console) {
  if (!zip.LocalScanUsed()) return false;
  console.Error("unzipper: " + o.archive +
                ": the archive is damaged (its directory cannot be read): its entries were found "
                "by scanning it");
  return true;
}

int List(const Options& o, Console& console) {
  Reader reader(o, console);
  TUnZipper& zip = reader.zip;
  const auto chosen = [&o](const std::string& name) { return Chosen(o, name); };
  zip.OpenZip();
  const bool damaged = ReportDamage(zip, o, console);
  if (PrintListing(zip, chosen, o.quiet >= 2, console) == 0 && !o.patterns.empty()) {
    console.Error("unzipper: no entry matches the given patterns");
    return kExitProblems;
  }
  return damaged ? kExitProblems : kExitOk;
}

// Extracts (to files or, with -p, to standard output) or tests the chosen entries.
int Extract(const Options& o, Console& console) {
  Reader reader(o, console);
  TUnZipper& zip = reader.zip;
  zip.TestOnly = o.test || o.to_output;
  zip.SetDestDir(o.dest);
  zip.RecreateDirs = !o.junk_dirs;
  zip.OverwriteMode = o.overwrite;
  // The patterns choose, then the exclusions leave out; no pattern chooses every entry.
  zip.SetFilesList(o.patterns.empty() ? std::vector<std::string>{"*"} : o.patterns);
  zip.ExcludeList = o.excluded;
  zip.DoAll = false;
  // Every processor decodes unless told: an entry decoded ahead costs its file no more than
  // one decoded in its turn (a small one waits in memory).
  const int processors = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  zip.Threads = o.threads > 0 ? o.threads : processors;
  if (o.password) zip.Password = *o.password;
  if (o.to_output) {
    zip.DecodedDataSink = [&](const uint8_t* data, uint32_t n) { console.OutBytes(data, n); };
  }
  console.EnableProgress(o.quiet == 0 && !o.to_output);

  int selected = 0;
  int files = 0;
  int folders = 0;
  int problems = 0;
  bool damaged = false;
  int64_t bytes = 0;
  std::string current;  // the entry now decoded, for the progress line
  zip.OnStartUnZipInfo = [&](TUnZipper* z, int n, int64_t, bool&) {
    StopIfInterrupted();
    selected = n;
    damaged = ReportDamage(*z, o, console);
  };
  zip.OnStartUnZip = [&](TUnZipper* z, int index, const std::string&, bool&) {
    StopIfInterrupted();
    if (z->Filename(index).empty()) {
      ++folders;
    } else {
      current = ShownPath(z->Entry(index).StoredPath());
    }
  };
  // Stopping in the middle of an entry: the reader removes what it wrote of it.
  zip.OnFilePercentDone = [&](TUnZipper*, int) { StopIfInterrupted(); };
  zip.OnTotalPercentDone = [&](TUnZipper*, int percent) {
    console.Progress(std::to_string(percent) + "% " + current);
  };
  zip.OnEndUnZip = [&](TUnZipper* z, int index, const std::string&) {
    ++files;
    bytes += z->Entry(index).UncompressedSize;
    if (o.test && o.quiet == 0) console.Out("    OK  " + ShownPath(z->Entry(index).StoredPath()));
  };
  zip.OnSkippingFile = [&](TUnZipper* z, TSkipReason reason, const std::string&, int index) {
    if (reason == srNoOverwrite) return;  // asked for (-n, or answered no): not a problem
    ++problems;
    console.Error(ShownPath(z->Entry(index).StoredPath()) + ": " +
                  Describe(reason, z->Entry(index)));
  };
  zip.OnBadCRC = [&](TUnZipper* z, uint32_t calc, uint32_t stored, int index) {
    ++problems;
    char crcs[64];
    std::snprintf(crcs, sizeof crcs, "%08x, stored %08x", calc, stored);
    console.Error(ShownPath(z->Entry(index).StoredPath()) + ": bad CRC (computed " + crcs + ")");
  };
  zip.OnPromptForOverwrite = OverwriteQuestion(console);
  if (!o.password && console.InputIsTerminal()) zip.OnBadPassword = PasswordQuestion(console);

  const auto start = std::chrono::steady_clock::now();
  zip.UnZip();
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  console.ClearProgress();
  if (!o.patterns.empty() && selected == 0) {
    console.Error("unzipper: no entry matches the given patterns");
    return kExitProblems;
  }
  if (o.test) {
    if (problems == 0 && !damaged && o.quiet < 2) {
      console.Out("No errors detected in " + o.archive);
    }
  } else if (!o.to_output && o.quiet == 0) {
    console.Out(Summary(files, folders, bytes, took.count()));
  }
  if (problems > 0) {
    console.Error(problems == 1 ? "1 entry had a problem"
                                : std::to_string(problems) + " entries had problems");
    return kExitProblems;
  }
  return damaged ? kExitProblems : kExitOk;
}

int Run(const Options& o, Console& console) {
  if (!o.list) return Extract(o, console);
  const int listed = List(o, console);
  return o.test && listed == kExitOk ? Extract(o, console) : listed;
}

}  // namespace

int RunUnzipper(const std::vector<std::string>& args, Console& console) {
  const CommandLine line = ParseCommandLine(args);
  switch (line.action) {
    case CommandLine::Action::Help:
      std::fputs(kUsage, stdout);
      return kExitOk;
    case CommandLine::Action::Version:
      std::fputs(VersionText().c_str(), stdout);
      return kExitOk;
    case CommandLine::Action::Wrong:
      console.Error("unzipper: " + line.problem + " (unzipper --help shows the usage)");
      return kExitUsage;
    case CommandLine::Action::Run:
      break;
  }
  CatchInterrupt();
  int code = kExitOk;
  try {
    code = Run(line.options, console);
  } catch (const Interrupted&) {
    console.ClearProgress();
    console.Error("unzipper: interrupted");
    code = InterruptedExitCode();
  } catch (const std::exception& e) {
    console.Error("unzipper: " + line.options.archive + ": " + e.what());
    code = kExitUnreadable;
  }
  // Nothing of the run is left behind: a stop that waits for that may let the program end.
  RunFinished();
  return code;
}
