// Every shrunk, reduced and imploded entry of the fixture archives decodes to its size and
// CRC. The entries of one archive share one DecodeContext, as in one UnZip call, so that what
// one entry leaves in the window cannot show up in the next.
#include <gtest/gtest.h>

#include <map>

#include "decode/decoders.h"
#include "tests/decode/decode_harness.h"
#include "tests/decode/fixture_archive.h"

namespace {

void DecodeEntry(DecodeContext& ctx, const test::FixtureEntry& e) {
  if (e.method == 1) {
    Unshrink(ctx);
  } else if (e.method >= 2 && e.method <= 5) {
    Unreduce(ctx, e.method - 1);
  } else {
    Explode(ctx, e.flags, static_cast<int32_t>(e.data.size()));
  }
}

TEST(LegacyFixtures, EveryEntryDecodesToItsCrc) {
  if (test::FixturesDir().empty()) GTEST_SKIP() << "fixture folder absent";
  std::map<std::string, std::unique_ptr<DecodeContext>> contexts;
  int decoded = 0;
  for (const auto& row : test::ReadManifest()) {
    if (row.method < 1 || row.method > 6 || row.expected != "ok") continue;
    SCOPED_TRACE(row.archive + " " + row.name);
    auto& ctx = contexts[row.archive];
    if (!ctx) ctx = std::make_unique<DecodeContext>();
    const auto entry = test::ReadFixtureEntry(row.archive, row.name, row.password);
    const auto out = test::RunDecoder([&](DecodeContext& c) { DecodeEntry(c, entry); }, entry.data,
                                      static_cast<int32_t>(entry.uncompressed_size), ctx.get());
    EXPECT_FALSE(out.bigger_than);
    EXPECT_EQ(out.bytes.size(), row.uncompressed_size);
    EXPECT_EQ(out.crc, row.crc);
    ++decoded;
  }
  EXPECT_GT(decoded, 0);
}

}  // namespace
