// Links an archive makes lead inside the destination: judged by names below the destination,
// spelt exactly as the archive spells them.
#include "archive/link_checks.h"

#include <gtest/gtest.h>

#include "tests/fakes/fake_file_system.h"

namespace {

TEST(LinkChecks, OnlyALinkBelowTheDestinationCanStayInside) {
  fakes::FakeFileSystem files;
  files.AddDrive('D');
  files.AddDir("D:\\out\\sub");
  platform::SetFileSystem(&files);
  const struct {
    const char* path;
    const char* target;
    bool inside;
  } cases[] = {
      {"D:\\out\\sub\\l", "x.txt", true},
      {"D:\\out\\sub\\l", "..\\x.txt", true},
      {"D:\\out\\l", "..\\x.txt", false},
      {"D:\\out\\l", "C:\\x.txt", false},
      // Not below the destination at all: a sibling sharing its prefix, another spelling.
      {"D:\\outX\\l", "x.txt", false},
      {"D:\\out backup\\sub\\l", "x.txt", false},
      {"D:\\OUT\\sub\\l", "x.txt", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LinkStaysInside("D:\\out", c.path, c.target), c.inside)
        << c.path << " -> " << c.target;
  }
  platform::SetFileSystem(nullptr);
}

}  // namespace
