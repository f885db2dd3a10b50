#include "tools/unzipper/command_line.h"

#include <algorithm>
#include <charconv>

#include "config/product_version.h"

const char kUsage[] =
    "usage: unzipper [-l] [-t] [-p] [-d DIR] [-o | -n] [-j] [-P PASSWORD] [-q[q]] [--threads N]\n"
    "                ARCHIVE [PATTERN...] [-x PATTERN...]\n"
    "Extracts the entries of a zip archive (all of them, or those that match a PATTERN).\n"
    "  -l           list the entries\n"
    "  -t           test the entries: decode and check each one, write nothing\n"
    "  -p           extract to standard output: the bytes only, messages go to standard error\n"
    "  -d DIR       extract into DIR, made when missing (default: the current folder)\n"
    "  -o           replace existing files without asking\n"
    "  -n           never replace existing files\n"
    "  -j           drop the stored folders: every file goes straight into DIR\n"
    "  -P PASSWORD  password of encrypted entries, for scripts (others can see it); on a\n"
    "               terminal unzipper asks for it instead\n"
    "  -x PATTERN.. leave out the entries that match\n"
    "  -q           quiet: no progress, no summary, no line per tested entry\n"
    "  -qq          quieter: only problems and questions (no listing headings either)\n"
    "  --threads N  decode N entries at once (default: one per processor)\n"
    "  -h, --help   this text       --version   the version\n"
    "  --           the arguments that follow are names, not options\n"
    "Patterns: ? one character, * any run, [a-z] or <a-z> one character of a set, [!a-z]\n"
    "one outside it; letter case is ignored; / or \\ between folders.\n"
    "Exit status: 0 all good, 1 some entries had problems, 2 the archive could not be read,\n"
    "3 wrong usage, 130 interrupted (Ctrl-C).\n";

std::string VersionText() {
  return std::string("unzipper ") + kProductVersionText + " (zip reader " +
         std::to_string(TUnZipper::kThisVersion) + ")\n";
}

namespace {

// The value of option `letter`: the rest of its argument, or the next argument.
std::optional<std::string> OptionValue(const std::vector<std::string>& args, size_t& i, size_t& j) {
  const std::string& arg = args[i];
  if (j + 1 < arg.size()) {
    std::string value = arg.substr(j + 1);
    j = arg.size();
    return value;
  }
  j = arg.size();
  if (i + 1 >= args.size()) return std::nullopt;
  return args[++i];
}

constexpr int kMostThreads = 64;

// The number of --threads N: 1 to kMostThreads.
std::optional<int> ThreadCount(const std::string& text) {
  int n = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (error != std::errc() || end != text.data() + text.size() || n < 1 || n > kMostThreads) {
    return std::nullopt;
  }
  return n;
}

CommandLine Wrong(std::string problem) {
  CommandLine line;
  line.action = CommandLine::Action::Wrong;
  line.problem = std::move(problem);
  return line;
}

CommandLine Ended(CommandLine::Action action) {
  CommandLine line;
  line.action = action;
  return line;
}

// One reading of the arguments: where it is, and what it has found.
struct Parse {
  explicit Parse(const std::vector<std::string>& arguments) : args(arguments) {}
  const std::vector<std::string>& args;
  size_t i = 0;
  CommandLine line;
  bool names_only = false;  // after "--"
  bool excluding = false;   // after -x
  bool exclusion_given = false;
};

// What an argument was: not of this kind, taken (go on), or the end of the reading (help,
// the version, a mistake: the result is in the reading's line).
enum class Step { NotMine, Next, End };

Step End(Parse& p, CommandLine line) {
  p.line = std::move(line);
  return Step::End;
}

// "--", --help (and -h alone), --version, --threads N and --threads=N.
Step LongOption(Parse& p) {
  const std::string& arg = p.args[p.i];
  if (arg == "--") {
    p.names_only = true;
    return Step::Next;
  }
  if (arg == "--help" || arg == "-h") return End(p, Ended(CommandLine::Action::Help));
  if (arg == "--version") return End(p, Ended(CommandLine::Action::Version));
  if (arg != "--threads" && arg.rfind("--threads=", 0) != 0) return Step::NotMine;
  std::optional<int> n;
  if (arg != "--threads") {
    n = ThreadCount(arg.substr(arg.find('=') + 1));
  } else if (p.i + 1 < p.args.size()) {
    n = ThreadCount(p.args[++p.i]);
  }
  if (!n) {
    return End(p,
               Wrong("option --threads needs a number from 1 to " + std::to_string(kMostThreads)));
  }
  p.line.options.threads = *n;
  return Step::Next;
}

// Letter j of the argument: a switch, or an option whose value follows (the rest of the
// argument, or the next one).
Step ShortOption(Parse& p, size_t& j) {
  Options& o = p.line.options;
  const char letter = p.args[p.i][j];
  switch (letter) {
    case 'l':
      o.list = true;
      break;
    case 't':
      o.test = true;
      break;
    case 'p':
      o.to_output = true;
      break;
    case 'o':
      o.overwrite = Always;
      break;
    case 'n':
      o.overwrite = Never;
      break;
    case 'j':
      o.junk_dirs = true;
      break;
    case 'q':
      ++o.quiet;
      break;
    case 'x':
      p.excluding = true;
      p.exclusion_given = true;
      break;
    case 'h':
      return End(p, Ended(CommandLine::Action::Help));
    case 'd': {
      const auto dir = OptionValue(p.args, p.i, j);
      if (!dir || dir->empty()) return End(p, Wrong("option -d needs a folder"));
      // Either separator makes folders, on every system.
      o.dest = *dir;
      std::replace(o.dest.begin(), o.dest.end(), '/', '\\');
      break;
    }
    case 'P': {
      const auto password = OptionValue(p.args, p.i, j);
      if (!password) return End(p, Wrong("option -P needs a password"));
      o.password = *password;
      break;
    }
    default:
      return End(p, Wrong(std::string("unknown option -") + letter));
  }
  return Step::Next;
}

// Single letters that combine: -qo, -lt, -dDIR.
Step ShortOptions(Parse& p) {
  const std::string& arg = p.args[p.i];
  if (arg.size() < 2 || arg[0] != '-') return Step::NotMine;
  if (arg[1] == '-') return End(p, Wrong("unknown option " + arg));
  for (size_t j = 1; j < arg.size(); ++j) {
    if (ShortOption(p, j) == Step::End) return Step::End;
  }
  return Step::Next;
}

// The archive first, then patterns; after -x, patterns of entries to leave out.
void Operand(Parse& p, const std::string& arg) {
  Options& o = p.line.options;
  if (o.archive.empty()) {
    o.archive = arg;
    return;
  }
  // Stored names are held with "\", whichever separator the archive used.
  std::string pattern = arg;
  std::replace(pattern.begin(), pattern.end(), '/', '\\');
  (p.excluding ? o.excluded : o.patterns).push_back(pattern);
}

// What the arguments say together.
CommandLine Checked(Parse& p) {
  const Options& o = p.line.options;
  if (o.archive.empty()) return Wrong("no archive named");
  if (o.to_output && (o.list || o.test)) return Wrong("option -p goes with neither -l nor -t");
  if (p.exclusion_given && o.excluded.empty()) return Wrong("option -x needs a pattern");
  return std::move(p.line);
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  if (args.empty()) return Ended(CommandLine::Action::Help);
  Parse p(args);
  for (; p.i < args.size(); ++p.i) {
    Step step = Step::NotMine;
    if (!p.names_only) {
      step = LongOption(p);
      if (step == Step::NotMine) step = ShortOptions(p);
    }
    if (step == Step::End) return std::move(p.line);
    if (step == Step::NotMine) Operand(p, args[p.i]);
  }
  return Checked(p);
}
