#include "tools/unzipper/listing.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "archive/helpers.h"
#include "tools/unzipper/method_names.h"
#include "tools/unzipper/terminal.h"

namespace {

// Saved space as a percentage of the original size, as zip tools show it.
std::string Saving(int64_t size, int64_t compressed) {
  return std::to_string(size <= 0 ? 0 : 100 - Percent64(size, compressed)) + "%";
}

std::string DateTime(uint32_t d) {
  char text[32];
  std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u", ((d >> 25) & 0x7F) + 1980,
                (d >> 21) & 0x0F, (d >> 16) & 0x1F, (d >> 11) & 0x1F, (d >> 5) & 0x3F);
  return text;
}

std::string Crc(uint32_t crc) {
  char text[16];
  std::snprintf(text, sizeof text, "%08x", crc);
  return text;
}

// The encryption of an entry, by name; "" for none.
std::string Encryption(const TZipHeaderInfo& e) {
  if (!e.Encrypted() && !e.AesEncrypted()) return "";
  if (e.AesEncrypted()) return "AES-" + std::to_string(64 + 64 * e.AesStrength);
  if (e.CompressionMethod == kAesMethod) return "AES";
  return (e.Flags & kStrongEncryptionFlag) != 0 ? "strong" : "ZipCrypto";
}

// The cells of one line; the name, last, is never padded. A column of width 0 (the
// encryption when no entry has any) is left out.
using Row = std::vector<std::string>;
enum Column { kLength, kMethod, kSize, kRatio, kDate, kCrc, kEncryption, kName, kColumns };

std::string Line(const Row& row, const std::vector<size_t>& widths) {
  std::string line;
  for (int c = 0; c < kName; ++c) {
    if (widths[c] == 0) continue;
    const std::string& cell = row[c];
    const std::string pad(widths[c] - std::min(widths[c], cell.size()), ' ');
    if (c > 0) line += "  ";
    // Words to the left, numbers to the right.
    line += c == kMethod || c == kDate || c == kEncryption ? cell + pad : pad + cell;
  }
  // The name as stored, trailing spaces too; only the padding before an empty one goes.
  if (row[kName].empty()) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
  }
  return line + "  " + row[kName];
}

// Totals of sizes that a damaged directory may make absurd: they stop at the largest.
void AddSize(int64_t& total, int64_t size) {
  total += std::clamp<int64_t>(size, 0, INT64_MAX - total);
}

}  // namespace

int PrintListing(TUnZipper& zip, const std::function<bool(const std::string&)>& chosen, bool bare,
                 Console& console) {
  zip.OpenZip();
  // Two walks over the directory, one to measure the columns and one to print: the lines are
  // never all held at once.
  const auto each_row = [&](const auto& take) {
    for (int i = 0; i < zip.Count(); ++i) {
      StopIfInterrupted();
      if (!chosen(zip.FullName(i))) continue;
      const TZipHeaderInfo& e = zip.Entry(i);
      const int64_t size = e.UncompressedSize;
      const int64_t compressed = e.CompressedSize;
      take(e, Row{std::to_string(size), ShortMethodName(e.DataMethod()), std::to_string(compressed),
                  Saving(size, compressed), DateTime(e.FileDateTime), Crc(e.CRC32), Encryption(e),
                  ShownPath(e.StoredPath())});
    }
  };
  int listed = 0;
  int64_t total = 0;
  int64_t total_compressed = 0;
  bool any_encrypted = false;
  std::vector<size_t> widths(kColumns, 0);
  each_row([&](const TZipHeaderInfo& e, const Row& row) {
    ++listed;
    any_encrypted = any_encrypted || !row[kEncryption].empty();
    AddSize(total, e.UncompressedSize);
    AddSize(total_compressed, e.CompressedSize);
    for (int c = 0; c < kColumns; ++c) widths[c] = std::max(widths[c], row[c].size());
  });
  const Row heading = {"Length",
                       "Method",
                       "Size",
                       "Cmpr",
                       "Date       Time",
                       "CRC-32",
                       any_encrypted ? "Encryption" : "",
                       "Name"};
  const Row totals = {std::to_string(total),
                      "",
                      std::to_string(total_compressed),
                      Saving(total, total_compressed),
                      "",
                      "",
                      "",
                      std::to_string(listed) + (listed == 1 ? " file" : " files")};
  for (const Row* row : {&heading, &totals}) {
    for (int c = 0; c < kColumns; ++c) widths[c] = std::max(widths[c], (*row)[c].size());
  }
  Row rule;
  for (int c = 0; c < kColumns; ++c) {
    rule.push_back(std::string(c == kName ? 4 : widths[c], '-'));
  }
  if (!bare) {
    console.Out(Line(heading, widths));
    console.Out(Line(rule, widths));
  }
  each_row([&](const TZipHeaderInfo&, const Row& row) { console.Out(Line(row, widths)); });
  if (!bare) {
    console.Out(Line(rule, widths));
    console.Out(Line(totals, widths));
    const std::string comment = zip.ZipComment();
    if (!comment.empty()) console.Out(ShownText(comment));
  }
  zip.CloseZip();
  return listed;
}
