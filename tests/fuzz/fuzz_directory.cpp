// Any bytes as an archive file: the end record search, the central directory, the scan of
// local headers, every sort order and the comments must take them without a fault, a hang or
// memory beyond a bound proportional to the entries.
#include <cstddef>
#include <cstdint>

#include "archive/UnZipper.h"
#include "tests/fuzz/memory_file_system.h"

namespace {

constexpr char kArchive[] = "A:\\fuzz.zip";

void ReadEverything(TUnZipper& zip) {
  zip.OpenZip();
  for (int mode = ByName; mode <= ByNone; ++mode) {
    zip.ApplySortMode(static_cast<TZipSortMode>(mode));
    for (int i = 0; i < zip.Count(); ++i) {
      zip.FullName(i);
      zip.FileComment(i);
    }
  }
  zip.ZipComment();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MemoryFileSystem fs(0);
  fs.AddFile(kArchive, std::string(reinterpret_cast<const char*>(data), size));
  platform::SetFileSystem(&fs);
  // Without an end record the reader gives up, or, told the archive is damaged, scans it.
  for (TIncompleteZipMode mode : {izAssumeMulti, izAssumeBad}) {
    TUnZipper zip;
    zip.IncompleteZipMode = mode;
    zip.SetZipName(kArchive);
    try {
      ReadEverything(zip);
      break;
    } catch (const EIncompleteZip&) {
    } catch (const Exception&) {
      break;
    }
  }
  platform::SetFileSystem(nullptr);
  return 0;
}
