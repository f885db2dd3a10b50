#include "shell/launch_options.h"

#include <gtest/gtest.h>

void PrintTo(const LaunchOptions& o, std::ostream* os) {
  *os << "silent " << o.silent << " dir " << o.install_dir.value_or("(none)") << " lang "
      << o.language << " log " << o.log_file << " help " << o.help << " current user "
      << o.current_user << " unknown " << o.unknown.size();
}

namespace {

struct CommandLineCase {
  const char* tail;
  LaunchOptions expected;
};

TEST(LaunchOptions, SwitchesInAnyCaseWithSlashOrDash) {
  const std::vector<CommandLineCase> cases = {
      {"", {}},
      {" /S /D=C:\\Program Files\\QV4 ", {.silent = true, .install_dir = "C:\\Program Files\\QV4"}},
      {" -s -lang=RU /log=C:\\inst.log",
       {.silent = true, .language = "ru", .log_file = "C:\\inst.log"}},
      {" /LOG=\"C:\\my logs\\inst.log\" /LANG=en",
       {.language = "en", .log_file = "C:\\my logs\\inst.log"}},
      // /D= takes the rest of the line, switches after it included.
      {" /D=C:\\QV4 /S", {.install_dir = "C:\\QV4 /S"}},
      {" /d=\"C:\\Program Files\\QV4\"", {.install_dir = "C:\\Program Files\\QV4"}},
      {" /D=", {.install_dir = ""}},
      {" /? /h", {.help = true}},
      {" /CurrentUser", {.current_user = true}},
      {" /X /LANG=de C:\\QV4 /LOG= /S",
       {.silent = true, .unknown = {"/X", "/LANG=de", "C:\\QV4", "/LOG="}}},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.tail);
    EXPECT_EQ(ParseLaunchOptions(test.tail), test.expected);
  }
}

TEST(LaunchOptions, UnknownSwitchIsNamedWithTheListOfSwitches) {
  const LaunchOptions options = ParseLaunchOptions(" /Q -silent");
  const std::string text = UnknownSwitchText(options, "en");
  EXPECT_TRUE(text.starts_with("Unknown command line switch: /Q -silent. Nothing was installed."))
      << text;
  EXPECT_NE(text.find(SwitchesText("en")), std::string::npos);
  EXPECT_NE(SwitchesText("ru"), SwitchesText("en"));
}

}  // namespace
