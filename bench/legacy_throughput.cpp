// In-process decode rate of whole archives: UnZip in test mode (decoding, CRC-32 and the
// verdict, no files written), best of several runs, in MB/s of decoded output per second of
// processor time (the machines are shared, so wall time says more about the neighbours).
//
// usage: legacy_throughput [-r RUNS] ARCHIVE...
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <string>

#include "archive/UnZipper.h"

namespace {

struct Run {
  double seconds = 0;
  int64_t bytes = 0;
  int good = 0;
  int selected = 0;
};

Run TestArchive(const std::string& path) {
  Run run;
  TUnZipper zip;
  zip.SetZipName(path);
  zip.TestOnly = true;
  zip.DoAll = true;
  zip.DoProcessMessages = false;
  zip.OnStartUnZipInfo = [&](TUnZipper*, int files, int64_t bytes, bool&) {
    run.selected = files;
    run.bytes = bytes;
  };
  const std::clock_t start = std::clock();
  run.good = zip.UnZip();
  run.seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
  return run;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 5;
  int first = 1;
  if (argc > 2 && std::string(argv[1]) == "-r") {
    runs = std::max(1, std::atoi(argv[2]));
    first = 3;
  }
  std::printf("%-36s %10s %10s %10s\n", "archive", "MB out", "best cpu s", "MB/s");
  for (int i = first; i < argc; ++i) {
    try {
      Run best;
      for (int r = 0; r < runs; ++r) {
        const Run run = TestArchive(argv[i]);
        if (r == 0 || run.seconds < best.seconds) best = run;
      }
      std::string name = argv[i];
      name = name.substr(name.find_last_of('/') + 1);
      const double mb = static_cast<double>(best.bytes) / 1e6;
      std::printf("%-36s %10.1f %10.4f %10.1f%s\n", name.c_str(), mb, best.seconds,
                  mb / best.seconds, best.good == best.selected ? "" : "  (entries failed)");
    } catch (const std::exception& e) {
      std::printf("%-36s error: %s\n", argv[i], e.what());
    }
  }
  return 0;
}
