/*
 * Tests command-line splitting. CommandTail returns what follows the program's name, quoted or
 * not, keeping the separating whitespace. SplitCommandLine breaks a tail into arguments at
 * whitespace, with quotes grouping and then removed.
 */
#include "platform/command_line.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandLine, TailFollowsTheProgramsNameQuotedOrNot) {
  EXPECT_EQ(platform::CommandTail("\"C:\\Program Files\\x.exe\" /S /D=C:\\a b"), " /S /D=C:\\a b");
  EXPECT_EQ(platform::CommandTail("x.exe\t/S"), "\t/S");
  EXPECT_EQ(platform::CommandTail("x.exe"), "");
  // An unclosed quote around the program's name leaves no tail.
  EXPECT_EQ(platform::CommandTail("\"C:\\unclosed"), "");
}

TEST(CommandLine, QuotesGroupAndAreRemoved) {
  using platform::SplitCommandLine;
  EXPECT_EQ(SplitCommandLine(" \"C:\\Program Files\\QV4\\UNINST\\r.log\""),
            std::vector<std::string>{"C:\\Program Files\\QV4\\UNINST\\r.log"});
  EXPECT_EQ(SplitCommandLine("/S  \"C:\\a b\\r.log\" "),
            (std::vector<std::string>{"/S", "C:\\a b\\r.log"}));
  EXPECT_TRUE(SplitCommandLine("   ").empty());
}

}  // namespace
