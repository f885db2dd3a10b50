/*
 * Checks how ParseLaunchOptions turns the command-line tail into a LaunchOptions value, and how
 * the unknown-switch and switch-list texts are built. Each table row feeds one tail and compares
 * the whole parsed struct with the expected one. Any field the designated initializer leaves out
 * must therefore keep its default. PrintTo lets gtest print both sides of a failed comparison.
 */
#include "shell/launch_options.h"

#include <gtest/gtest.h>

// gtest finds this overload by argument lookup and uses it in failure messages. unknown is printed
// only as a count, and an absent install_dir prints as "(none)", so it is told apart from an empty
// one.
void PrintTo(const LaunchOptions& o, std::ostream* os) {
  *os << "silent " << o.silent << " dir " << o.install_dir.value_or("(none)") << " lang "
      << o.language << " log " << o.log_file << " help " << o.help << " current user "
      << o.current_user << " unknown " << o.unknown.size();
}

namespace {

// The text after the program name, with its leading blank, and the options the parser must produce
// from it.
struct CommandLineCase {
  const char* tail;
  LaunchOptions expected;
};

TEST(LaunchOptions, SwitchesInAnyCaseWithSlashOrDash) {
  // Switch names match in any case, with "/" or "-", and the language value is lowered ("RU" gives
  // "ru"). A bare "/D=" still sets install_dir to an empty string, which differs from no /D at
  // all. In the last row /X, /LANG=de, the bare path and the empty /LOG= each go to unknown as
  // written, while the /S after them is still recognised.
  const std::vector<CommandLineCase> cases = {
      {"", {}},
      {" /S /D=C:\\Program Files\\QV4 ", {.silent = true, .install_dir = "C:\\Program Files\\QV4"}},
      {" -s -lang=RU /log=C:\\inst.log",
       {.silent = true, .language = "ru", .log_file = "C:\\inst.log"}},
      {" /d=\"C:\\Program Files\\QV4\"", {.install_dir = "C:\\Program Files\\QV4"}},
      {" /D=", {.install_dir = ""}},
      {" /? /h", {.help = true}},
      {" /CurrentUser", {.current_user = true}},
      {" /X /LANG=de C:\\QV4 /LOG= /S",
       {.silent = true, .unknown = {"/X", "/LANG=de", "C:\\QV4", "/LOG="}}},
  };
  for (const auto& test : cases) {
    // Every row shares one EXPECT, so the trace names the failing tail.
    SCOPED_TRACE(test.tail);
    EXPECT_EQ(ParseLaunchOptions(test.tail), test.expected);
  }
}

// Every way a person or a tool writes a path with blanks: whole argument quoted, value
// quoted, no quotes followed by other switches; a quoted path ends at its quote.
TEST(LaunchOptions, PathsWithBlanksInEveryQuotingForm) {
  const std::string dir = "C:\\Program Files\\QV4";
  const std::string log = "C:\\my logs\\inst.log";
  // An unquoted path runs up to the next switch-like word. Double blanks inside it are kept, and
  // the tab before -s ends it. "- copy" is not a switch, since a blank follows the dash. A blank
  // right after "/D=" is dropped.
  const std::vector<CommandLineCase> cases = {
      {" /S \"/D=C:\\Program Files\\QV4\"", {.silent = true, .install_dir = dir}},
      {" \"/D=C:\\Program Files\\QV4\" /LANG=ru", {.install_dir = dir, .language = "ru"}},
      {" /D=\"C:\\Program Files\\QV4\" /S", {.silent = true, .install_dir = dir}},
      {" /D=C:\\Program Files\\QV4 /LANG=ru /S",
       {.silent = true, .install_dir = dir, .language = "ru"}},
      {" /D=C:\\Program  Files\\QV4\t-s",
       {.silent = true, .install_dir = "C:\\Program  Files\\QV4"}},
      {" /D=C:\\Program Files\\QV4 /LOG=C:\\my logs\\inst.log /CURRENTUSER",
       {.install_dir = dir, .log_file = log, .current_user = true}},
      {" \"/LOG=C:\\my logs\\inst.log\" \"/D=C:\\Program Files\\QV4\"",
       {.install_dir = dir, .log_file = log}},
      {" /LOG=\"C:\\my logs\\inst.log\" /LANG=en", {.language = "en", .log_file = log}},
      // Any switch ends a path, so a wrong one is reported; a quoted path ends at its quote.
      {" /D=C:\\QV4 /X", {.install_dir = "C:\\QV4", .unknown = {"/X"}}},
      {" /D=C:\\QV4 - copy C:\\x", {.install_dir = "C:\\QV4 - copy C:\\x"}},
      {" /D=\"C:\\QV4\" /X", {.install_dir = "C:\\QV4", .unknown = {"/X"}}},
      // A tool doubles the backslash before the closing quote.
      {" \"/D=C:\\Program Files\\QV4\\\\\"", {.install_dir = dir + "\\"}},
      {" /D=C:\\ /S", {.silent = true, .install_dir = "C:\\"}},
      {" /D= C:\\QV4", {.install_dir = "C:\\QV4"}},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.tail);
    EXPECT_EQ(ParseLaunchOptions(test.tail), test.expected);
  }
}

TEST(LaunchOptions, UnknownSwitchIsNamedWithTheListOfSwitches) {
  // Both /Q and -silent are unknown, since -silent is not the short -s. The message names them in
  // the order written.
  const LaunchOptions options = ParseLaunchOptions(" /Q -silent");
  const std::string text = UnknownSwitchText(options, "en");
  EXPECT_TRUE(text.starts_with("Unknown command line switch: /Q -silent. Nothing was installed."))
      << text;
  // The switch list must appear inside the message. The Russian and English lists must differ,
  // which shows SwitchesText follows its language argument.
  EXPECT_NE(text.find(SwitchesText("en")), std::string::npos);
  EXPECT_NE(SwitchesText("ru"), SwitchesText("en"));
}

}  // namespace
