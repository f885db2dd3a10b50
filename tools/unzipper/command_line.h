// unzipper's command line, in the manner of the familiar unzip tools: single-letter options
// that combine (-qo, -lt), values attached or following (-dDIR, -d DIR), options anywhere
// before "--", the archive first among the other arguments, then patterns, and after -x the
// patterns of entries to leave out.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "archive/UnZipper.h"

struct Options {
  bool list = false;
  bool test = false;
  bool to_output = false;  // -p
  std::string dest = ".";
  std::optional<std::string> password;
  TUZOverwriteMode overwrite = Prompt;
  bool junk_dirs = false;
  int quiet = 0;    // -q 1, -qq 2
  int threads = 0;  // entries decoded at once; 0: one per processor
  std::string archive;
  std::vector<std::string> patterns;  // "\" between folders, as stored names have it
  std::vector<std::string> excluded;
};

struct CommandLine {
  enum class Action { Run, Help, Version, Wrong };
  Action action = Action::Run;
  Options options;
  std::string problem;  // what is wrong, naming the option
};

// `args` are the arguments after the program's name, as the console gives them.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

extern const char kUsage[];
std::string VersionText();
