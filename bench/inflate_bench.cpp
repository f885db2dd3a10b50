// In-process decode speed of the deflated entries of zip archives: our Inflate (through the
// DecodeContext as an extraction runs it: 16000-byte input refills, the window handed on in
// 16000-byte blocks, CRC-32 of every block) against zlib's inflate and libdeflate on the same
// raw streams (each also with its own library's CRC-32, as an extraction needs), and CRC-32
// against zlib's crc32. Prints rows for bench/run.sh (speeds in MB of uncompressed data per
// second of processor time):
//   inflate|<archive>|<MB>|<ours>|<zlib>|<zlib+crc32>|<libdeflate>|<libdeflate+crc32>
//   crc32|<MB>|<ours>|<zlib>
// `inflate_bench --once ours|libdeflate ARCHIVE` decodes the archive once with one decoder
// (with its CRC-32), for counting instructions:
//   valgrind --tool=callgrind --toggle-collect='*Ours*' inflate_bench --once ours ARCHIVE
// (and --toggle-collect='LibdeflateInflate*' with --once libdeflate).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/peers.h"
#include "decode/crc32.h"
#include "decode/decoders.h"

namespace {

uint32_t U16(const uint8_t* p) {
  return p[0] | p[1] << 8;
}
uint32_t U32(const uint8_t* p) {
  return U16(p) | U16(p + 2) << 16;
}

// The deflated, unencrypted entries of a zip archive, by its central directory.
std::vector<DeflatedEntry> ReadDeflated(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  const std::vector<uint8_t> zip((std::istreambuf_iterator<char>(f)), {});
  size_t end = zip.size() < 22 ? std::string::npos : zip.size() - 22;
  while (end != std::string::npos && U32(&zip[end]) != 0x06054b50)
    end = end ? end - 1 : std::string::npos;
  if (end == std::string::npos) throw std::runtime_error(path + ": no end record");
  size_t p = U32(&zip[end + 16]);
  std::vector<DeflatedEntry> entries;
  for (uint32_t n = U16(&zip[end + 10]); n > 0; --n) {
    const uint8_t* c = &zip[p];
    const uint32_t method = U16(c + 10), flags = U16(c + 8);
    const uint32_t csize = U32(c + 20), usize = U32(c + 24), local = U32(c + 42);
    if (method == 8 && (flags & 1) == 0) {
      const uint8_t* l = &zip[local];
      const size_t data = local + 30 + U16(l + 26) + U16(l + 28);
      entries.push_back({{zip.begin() + data, zip.begin() + data + csize}, usize, U32(c + 16)});
    }
    p += 46 + U16(c + 28) + U16(c + 30) + U16(c + 32);
  }
  return entries;
}

class MemoryInput : public DecodeInput {
 public:
  explicit MemoryInput(const std::vector<uint8_t>& data) : data_(data) {}
  uint16_t Refill(uint8_t* buffer) override {
    const size_t n = std::min<size_t>(DecodeContext::kBlockSize, data_.size() - pos_);
    std::memcpy(buffer, data_.data() + pos_, n);
    pos_ += n;
    return static_cast<uint16_t>(n);
  }

 private:
  const std::vector<uint8_t>& data_;
  size_t pos_ = 0;
};

class Discard : public DecodeOutput {
 public:
  void Deliver(const uint8_t*, uint32_t, int64_t) override {}
};

// Decodes every entry once; false when one comes out wrong.
bool Ours(const std::vector<DeflatedEntry>& entries) {
  static DecodeContext ctx;  // one per UnZip call; here one for the whole run
  bool good = true;
  for (const DeflatedEntry& e : entries) {
    MemoryInput in(e.data);
    Discard out;
    ctx.StartEntry(&in, &out, static_cast<int32_t>(e.data.size()), static_cast<int32_t>(e.size));
    Inflate(ctx);
    good &= ~ctx.RunningCRC == e.crc;
  }
  return good;
}

// Processor time of this thread: on a shared machine the wall clock also counts the time the
// neighbours hold the processor.
double Now() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
double Seconds(double start) {
  return Now() - start;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

constexpr int kRounds = 5;

// One decode of the archive's entries by one decoder, for an instruction profiler: ours, or
// libdeflate with its CRC-32.
bool DecodeOnce(const std::string& decoder, const std::string& path) {
  const std::vector<DeflatedEntry> entries = ReadDeflated(path);
  if (decoder == "ours") return Ours(entries);
  uint32_t largest = 0;
  for (const DeflatedEntry& e : entries) largest = std::max(largest, e.size);
  std::vector<uint8_t> out(largest + 1);
  return LibdeflateInflate(entries, out, true);
}

void BenchArchive(const std::string& path) {
  const std::vector<DeflatedEntry> entries = ReadDeflated(path);
  double total = 0;
  uint32_t largest = 0;
  for (const DeflatedEntry& e : entries) {
    total += e.size;
    largest = std::max(largest, e.size);
  }
  std::vector<uint8_t> out(largest + 1);
  const std::function<bool()> decoders[] = {
      [&] { return Ours(entries); },
      [&] { return ZlibInflate(entries, out, false); },
      [&] { return ZlibInflate(entries, out, true); },
      [&] { return LibdeflateInflate(entries, out, false); },
      [&] { return LibdeflateInflate(entries, out, true); },
  };
  constexpr size_t kDecoders = std::size(decoders);
  std::vector<double> times[kDecoders];
  for (int round = 0; round < kRounds; ++round) {
    for (size_t d = 0; d < kDecoders; ++d) {
      const auto start = Now();
      if (!decoders[d]()) std::printf("# decoder %zu got a wrong CRC in %s\n", d, path.c_str());
      times[d].push_back(Seconds(start));
    }
  }
  const double mb = total / 1e6;
  std::printf("inflate|%s|%.1f", path.c_str(), mb);
  for (const auto& t : times) std::printf("|%.0f", mb / Median(t));
  std::printf("\n");
}

// In blocks of 16000 bytes, as the extraction hands them over, from a buffer that stays in
// the cache.
void BenchCrc() {
  constexpr size_t kBlock = DecodeContext::kBlockSize;
  constexpr int kPasses = 4000;
  std::vector<uint8_t> data(kBlock * 16);
  uint32_t x = 12345;
  for (auto& b : data) b = static_cast<uint8_t>((x = x * 1103515245 + 12345) >> 24);
  std::vector<double> ours, zlib;
  uint32_t a = 0xFFFFFFFF, b = 0;
  for (int round = 0; round < kRounds; ++round) {
    auto start = Now();
    for (int pass = 0; pass < kPasses; ++pass) {
      for (size_t i = 0; i < data.size(); i += kBlock) a = crc32::Update(a, &data[i], kBlock);
    }
    ours.push_back(Seconds(start));
    start = Now();
    for (int pass = 0; pass < kPasses; ++pass) {
      for (size_t i = 0; i < data.size(); i += kBlock) b = ZlibCrc32(b, &data[i], kBlock);
    }
    zlib.push_back(Seconds(start));
  }
  if (~a != b) std::printf("# crc32 differs from zlib's\n");
  const double mb = static_cast<double>(data.size()) * kPasses / 1e6;
  std::printf("crc32|%.0f|%.0f|%.0f\n", mb, mb / Median(ours), mb / Median(zlib));
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc == 4 && std::string(argv[1]) == "--once") return DecodeOnce(argv[2], argv[3]) ? 0 : 1;
    for (int i = 1; i < argc; ++i) BenchArchive(argv[i]);
    BenchCrc();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "inflate_bench: %s\n", e.what());
    return 1;
  }
}
