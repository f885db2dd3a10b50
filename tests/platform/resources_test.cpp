// Every program carries the stream messages' string table: a real resource on Windows,
// an embedded copy natively.
#include "platform/resources.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(ProgramResources, FindsTheStringTableWhateverTheCase) {
  const auto upper = FindProgramResource("S_STRINGTABLE", "S_STREAM");
  ASSERT_TRUE(upper.has_value());
  ASSERT_EQ(upper->size(), 180u);
  EXPECT_EQ(upper->substr(0, 13), std::string_view("\x01\x00\x0aSeek error", 13));
  EXPECT_EQ(upper->substr(178), std::string_view("\0\0", 2));  // the terminating record

  const auto mixed = FindProgramResource("S_StringTable", "S_Stream");
  ASSERT_TRUE(mixed.has_value());
  EXPECT_EQ(mixed->data(), upper->data());
}

TEST(ProgramResources, MissingResourceIsNone) {
  EXPECT_FALSE(FindProgramResource("S_STRINGTABLE", "NO_SUCH_TABLE").has_value());
  EXPECT_FALSE(FindProgramResource("NO_SUCH_TYPE", "S_STREAM").has_value());
}

}  // namespace
}  // namespace platform
