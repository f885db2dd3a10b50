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
    "  --threads N  decode N entries at once (default: one per processor with -t, else 1)\n"
    "  -h, --help   this text       --version   the version\n"
    "  --           the arguments that follow are names, not options\n"
    "Patterns: ? one character, * any run, [a-z] or <a-z> one character of a set, [!a-z]\n"
    "one outside it; letter case is ignored; / or \\ between folders.\n"
    "Exit status: 0 all good, 1 some entries had problems, 2 the archive could not be read,\n"
    "3 wrong usage, 130 interrupted (Ctrl-C).\n";

std::string VersionText() {
  return std::string("unzipper ") + kProductVersionText + " (zip reader 217)\n";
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

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  Options& o = line.options;
  if (args.empty()) {
    line.action = CommandLine::Action::Help;
    return line;
  }
  bool names_only = false;
  bool excluding = false;
  bool exclusion_given = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (!names_only && arg == "--") {
      names_only = true;
      continue;
    }
    if (!names_only && (arg == "--help" || arg == "-h")) {
      line.action = CommandLine::Action::Help;
      return line;
    }
    if (!names_only && arg == "--version") {
      line.action = CommandLine::Action::Version;
      return line;
    }
    if (!names_only && (arg == "--threads" || arg.rfind("--threads=", 0) == 0)) {
      const bool attached = arg != "--threads";
      std::optional<int> n;
      if (attached) {
        n = ThreadCount(arg.substr(arg.find('=') + 1));
      } else if (i + 1 < args.size()) {
        n = ThreadCount(args[++i]);
      }
      if (!n) {
        return Wrong("option --threads needs a number from 1 to " + std::to_string(kMostThreads));
      }
      o.threads = *n;
      continue;
    }
    if (!names_only && arg.size() > 1 && arg[0] == '-') {
      if (arg[1] == '-') return Wrong("unknown option " + arg);
      for (size_t j = 1; j < arg.size(); ++j) {
        switch (arg[j]) {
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
            excluding = true;
            exclusion_given = true;
            break;
          case 'h':
            line.action = CommandLine::Action::Help;
            return line;
          case 'd': {
            const auto dir = OptionValue(args, i, j);
            if (!dir || dir->empty()) return Wrong("option -d needs a folder");
            // Either separator makes folders, on every system.
            o.dest = *dir;
            std::replace(o.dest.begin(), o.dest.end(), '/', '\\');
            break;
          }
          case 'P': {
            const auto password = OptionValue(args, i, j);
            if (!password) return Wrong("option -P needs a password");
            o.password = *password;
            break;
          }
          default:
            return Wrong(std::string("unknown option -") + arg[j]);
        }
      }
      continue;
    }
    if (o.archive.empty()) {
      o.archive = arg;
      continue;
    }
    // Stored names are held with "\", whichever separator the archive used.
    std::string pattern = arg;
    std::replace(pattern.begin(), pattern.end(), '/', '\\');
    (excluding ? o.excluded : o.patterns).push_back(pattern);
  }
  if (o.archive.empty()) return Wrong("no archive named");
  if (o.to_output && (o.list || o.test)) return Wrong("option -p goes with neither -l nor -t");
  if (exclusion_given && o.excluded.empty()) return Wrong("option -x needs a pattern");
  return line;
}
