// Seed corpora for the fuzz targets from the fixture archives:
//   make_seeds FIXTURES_DIR OUT_DIR
// OUT_DIR/directory and OUT/unzip get the archives themselves; OUT_DIR/<decoder> gets every
// entry's compressed bytes, decrypted, in the layout of decoder_harness.h.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "archive/UnZipper.h"
#include "archive/zip_records.h"
#include "decode/zip_crypto.h"

namespace {

namespace fs = std::filesystem;

// Tried in order on each encrypted entry. They are the same password and second password the unzip
// target uses, so fixtures encrypted with either one yield decrypted seeds.
const char* const kPasswords[] = {"secret", "5283017469602738415062983701548269"};

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Parent directories are made first, because the per-target subdirectories of OUT_DIR may not
// exist yet.
void WriteFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// The decoder target of a method and the variant byte that selects it; "" for none.
std::string TargetOf(const TZipHeaderInfo& e, uint8_t& variant) {
  // Cleared first, so methods that take no variant leave the byte at zero.
  variant = 0;
  switch (e.CompressionMethod) {
    case 1:
      return "unshrink";
    case 2:
    case 3:
    case 4:
    case 5:
      // Methods 2 to 5 become variants 0 to 3, and the unreduce target uses 1 + variant % 4 as its
      // factor, so the factor is the method minus one: method 4 gives variant 2 and factor 3.
      variant = static_cast<uint8_t>(e.CompressionMethod - 2);
      return "unreduce";
    case 6:
      // Keeps only flag bits 1 and 2, the same mask the explode target applies.
      variant = static_cast<uint8_t>(e.Flags & 6);
      return "explode";
    case 8:
      return "inflate";
    case 9:
      // Deflate64 sets bit 0, which the inflate target reads as its format choice.
      variant = 1;
      return "inflate";
    case 12:
      return "bunzip2";
    case 14:
      return "unlzma";
  }
  // Any other method has no decoder target, and the caller skips the entry.
  return "";
}

// The entry's data, decrypted with whichever known password passes the check byte.
bool EntryData(const std::string& archive, const TZipHeaderInfo& e, std::string& data) {
  const size_t at = e.LocalHeaderOffset;
  if (at + kLocalHeaderSize > archive.size()) return false;
  const auto* local = reinterpret_cast<const uint8_t*>(archive.data() + at);
  // The data starts after the fixed local header and its two variable fields, whose 16-bit lengths
  // sit at offsets 26 and 28 of that header.
  const size_t start = at + kLocalHeaderSize + GetU16(local + 26) + GetU16(local + 28);
  const auto size = static_cast<size_t>(static_cast<uint32_t>(e.CompressedSize));
  if (start + size > archive.size()) return false;
  data = archive.substr(start, size);
  if (!e.Encrypted()) return true;
  if (data.size() < ZipCrypto::kHeaderSize) return false;
  // The check byte is the high byte of the DOS time when a data descriptor follows, otherwise the
  // top byte of the CRC. A password whose DecryptHeader result differs from it is passed over.
  const auto check = static_cast<uint8_t>(e.HasDescriptor() ? e.FileDateTime >> 8 : e.CRC32 >> 24);
  for (const char* password : kPasswords) {
    // Each attempt works on a copy, so a rejected password leaves the data still encrypted for the
    // next one.
    std::string copy = data;
    auto* bytes = reinterpret_cast<uint8_t*>(copy.data());
    ZipCrypto keys;
    if (keys.DecryptHeader(password, bytes) != check) continue;
    keys.DecryptBuffer(bytes + ZipCrypto::kHeaderSize, copy.size() - ZipCrypto::kHeaderSize);
    data = copy.substr(ZipCrypto::kHeaderSize);
    return true;
  }
  // No known password passes the check, so the entry gives no seed.
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_seeds FIXTURES_DIR OUT_DIR\n");
    return 3;
  }
  const fs::path out = argv[2];
  int seeds = 0;
  for (const auto& file : fs::directory_iterator(argv[1])) {
    if (file.path().extension() != ".zip") continue;
    const std::string name = file.path().filename().string();
    const std::string archive = ReadFile(file.path());
    WriteFile(out / "directory" / name, archive);
    WriteFile(out / "unzip" / name, archive);
    seeds += 2;
    TUnZipper zip;
    zip.SetZipName(file.path().string());
    try {
      zip.OpenZip();
    } catch (const Exception&) {
      continue;  // the negative fixtures
    }
    for (int i = 0; i < zip.Count(); ++i) {
      const TZipHeaderInfo& e = zip.Entry(i);
      uint8_t variant = 0;
      const std::string target = TargetOf(e, variant);
      std::string data;
      if (target.empty() || !EntryData(archive, e, data)) continue;
      const auto stated = static_cast<uint32_t>(e.UncompressedSize);
      // The seed header holds the stated size in three bytes, so entries of 16 MiB or more are
      // skipped.
      if (stated >= 1u << 24) continue;
      // Layout: the variant byte, then the stated size little-endian in three bytes, then the
      // data. A stated size of 70000 (0x011170) gives 0x70, 0x11, 0x01.
      std::string seed{static_cast<char>(variant), static_cast<char>(stated & 0xFF),
                       static_cast<char>(stated >> 8 & 0xFF), static_cast<char>(stated >> 16)};
      // The entry index keeps apart the seeds taken from one archive.
      WriteFile(out / target / (name + "-" + std::to_string(i)), seed + data);
      ++seeds;
    }
  }
  std::printf("make_seeds: %d seeds in %s\n", seeds, out.string().c_str());
  return 0;
}
