// unzipper: list, test and extract zip archives with the installer's own zip reader.
//
//   unzipper -l ARCHIVE
//   unzipper -t [-P PASSWORD] ARCHIVE
//   unzipper [-d DIR] [-P PASSWORD] [-o | -n] [-j] ARCHIVE [PATTERN...]
//
// Exit status: 0 every selected entry good; 1 some skipped or rejected; 2 the archive could
// not be read; 3 wrong usage.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "archive/UnZipper.h"
#include "tools/unzipper/console_text.h"
#include "tools/unzipper/listing.h"
#include "tools/unzipper/method_names.h"
#include "tools/unzipper/terminal_prompts.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitProblems = 1;
constexpr int kExitUnreadable = 2;
constexpr int kExitUsage = 3;

const char kUsage[] =
    "usage: unzipper -l ARCHIVE\n"
    "       unzipper -t [-P PASSWORD] ARCHIVE\n"
    "       unzipper [-d DIR] [-P PASSWORD] [-o | -n] [-j] ARCHIVE [PATTERN...]\n"
    "  -l  list the entries        -t  test every entry, write nothing\n"
    "  -d  extract into DIR        -P  password of encrypted entries\n"
    "  -o  replace existing files  -n  never replace (default: ask)\n"
    "  -j  junk stored directories\n";

struct Options {
  bool list = false;
  bool test = false;
  std::string dest = ".";
  std::string password;
  TUZOverwriteMode overwrite = Prompt;
  bool junk_dirs = false;
  std::string archive;
  std::vector<std::string> patterns;
};

bool ParseArgs(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const auto value = [&](std::string& into) {
      if (i + 1 >= argc) return false;
      into = FromCommandLine(argv[++i]);
      return true;
    };
    if (a == "-l") {
      o.list = true;
    } else if (a == "-t") {
      o.test = true;
    } else if (a == "-d") {
      if (!value(o.dest)) return false;
    } else if (a == "-P") {
      if (!value(o.password)) return false;
    } else if (a == "-o") {
      o.overwrite = Always;
    } else if (a == "-n") {
      o.overwrite = Never;
    } else if (a == "-j") {
      o.junk_dirs = true;
    } else if (a.size() > 1 && a[0] == '-') {
      return false;
    } else if (o.archive.empty()) {
      o.archive = FromCommandLine(a);
    } else {
      // Stored names are held with "\", whichever separator the archive used.
      std::string pattern = FromCommandLine(a);
      std::replace(pattern.begin(), pattern.end(), '/', '\\');
      o.patterns.push_back(pattern);
    }
  }
  return !o.archive.empty() && !(o.list && o.test) && !(o.list && !o.patterns.empty());
}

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
    case srUnsupportedMethod:
      return "unsupported method: " + MethodName(entry.CompressionMethod);
    case srUnsupportedEncryption:
      return entry.CompressionMethod == kAesMethod ? "AES encryption is not supported"
                                                   : "strong encryption is not supported";
  }
  return "skipped";
}

int Run(const Options& o) {
  TerminalPrompts prompts;
  TUnZipper zip;
  zip.SetPrompts(&prompts);
  zip.SetZipName(o.archive);
  if (o.list) {
    PrintListing(zip, std::cout);
    return kExitOk;
  }
  zip.Password = o.password;
  zip.TestOnly = o.test;
  zip.SetDestDir(o.dest);
  zip.RecreateDirs = !o.junk_dirs;
  zip.OverwriteMode = o.overwrite;
  zip.SetFilesList(o.patterns);
  zip.DoAll = o.patterns.empty();

  const bool progress = isatty(STDERR_FILENO) != 0;
  int selected = 0;
  zip.OnStartUnZipInfo = [&](TUnZipper*, int files, int64_t, bool&) { selected = files; };
  zip.OnEndUnZip = [&](TUnZipper* z, int index, const std::string&) {
    if (o.test) std::cout << "    OK  " << ToConsole(z->FullName(index)) << '\n';
  };
  zip.OnSkippingFile = [&](TUnZipper* z, TSkipReason reason, const std::string& name, int index) {
    std::cerr << (progress ? "\r" : "") << ToConsole(name) << ": "
              << Describe(reason, z->Entry(index)) << '\n';
  };
  zip.OnBadCRC = [&](TUnZipper* z, uint32_t calc, uint32_t stored, int index) {
    char crcs[64];
    std::snprintf(crcs, sizeof crcs, "%08x, stored %08x", calc, stored);
    std::cerr << (progress ? "\r" : "") << ToConsole(z->FullName(index)) << ": bad CRC (computed "
              << crcs << ")\n";
  };
  if (progress) {
    zip.OnTotalPercentDone = [](TUnZipper*, int percent) {
      std::cerr << '\r' << percent << "% " << std::flush;
    };
  }
  // An entry that the archive fails in the middle of leaves no file: the reader removes it.
  const int good = zip.UnZip();
  if (!o.patterns.empty() && selected == 0) {
    std::cerr << "unzipper: no entry matches the given patterns\n";
    return kExitProblems;
  }
  if (progress) std::cerr << "\r     \r";
  if (good < selected) {
    std::cerr << selected - good << " of " << selected << " entries had problems\n";
    return kExitProblems;
  }
  if (o.test) std::cout << "No errors detected in " << ToConsole(o.archive) << '\n';
  return kExitOk;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseArgs(argc, argv, options)) {
    std::cerr << kUsage;
    return kExitUsage;
  }
  try {
    return Run(options);
  } catch (const std::exception& e) {
    std::cerr << "unzipper: " << ToConsole(options.archive) << ": " << ToConsole(e.what()) << '\n';
    return kExitUnreadable;
  }
}
