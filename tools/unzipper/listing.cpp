#include "tools/unzipper/listing.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "archive/helpers.h"
#include "tools/unzipper/console_text.h"
#include "tools/unzipper/method_names.h"

namespace {

// Saved space as a percentage of the original size, as zip tools show it.
int Saving(int64_t size, int64_t compressed) {
  return size <= 0 ? 0 : 100 - Percent64(size, compressed);
}

// Totals of sizes that a damaged directory may make absurd: they stop at the largest.
void AddSize(int64_t& total, int64_t size) {
  total += std::clamp<int64_t>(size, 0, INT64_MAX - total);
}

}  // namespace

void PrintListing(TUnZipper& zip, std::ostream& out) {
  zip.OpenZip();
  out << " Length   Method    Size  Cmpr    Date    Time   CRC-32   Name\n"
         "--------  ------  ------- ---- ---------- ----- --------  ----\n";
  int64_t total = 0;
  int64_t total_compressed = 0;
  char line[256];
  for (int i = 0; i < zip.Count(); ++i) {
    const TZipHeaderInfo& e = zip.Entry(i);
    const uint32_t d = e.FileDateTime;
    const int64_t size = e.UncompressedSize;
    const int64_t compressed = e.CompressedSize;
    std::snprintf(line, sizeof line, "%8lld  %-7s%8lld %3d%% %04u-%02u-%02u %02u:%02u %08x  ",
                  static_cast<long long>(size), ShortMethodName(e.CompressionMethod).c_str(),
                  static_cast<long long>(compressed), Saving(size, compressed),
                  ((d >> 25) & 0x7F) + 1980, (d >> 21) & 0x0F, (d >> 16) & 0x1F, (d >> 11) & 0x1F,
                  (d >> 5) & 0x3F, e.CRC32);
    out << line << ToConsole(zip.FullName(i)) << '\n';
    AddSize(total, size);
    AddSize(total_compressed, compressed);
  }
  std::snprintf(line, sizeof line,
                "--------          ------- ----                            -------\n"
                "%8lld         %8lld %3d%%                            %d file%s\n",
                static_cast<long long>(total), static_cast<long long>(total_compressed),
                Saving(total, total_compressed), zip.Count(), zip.Count() == 1 ? "" : "s");
  out << line;
  const std::string comment = zip.ZipComment();
  if (!comment.empty()) out << ToConsole(comment) << '\n';
  zip.CloseZip();
}
