// Any bytes as an archive, extracted entry by entry through UnZip: once only tested, with a
// password and a handler that offers a second one, and once into a scratch destination on a
// small in-memory disk, without a password. Besides the sanitizers, two checks:
//  - nothing is created outside the destination, as Windows would resolve the path;
//  - no file ever grows beyond its entry's stated uncompressed size.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "archive/UnZipper.h"
#include "platform/text.h"
#include "tests/fuzz/memory_file_system.h"

namespace {

constexpr char kArchive[] = "A:\\fuzz.zip";
constexpr char kDest[] = "A:\\out";
constexpr size_t kDiskSize = 16u << 20;

[[noreturn]] void Fail(const char* what, const std::string& path) {
  std::fprintf(stderr, "%s: %s\n", what, path.c_str());
  std::abort();
}

// Whether Windows would put `path` inside `dir`: components are resolved one by one, with
// the trailing dots and spaces that Windows drops; a ":" names a stream or another drive.
bool StaysInside(const std::string& path, const std::string& dir) {
  if (platform::CompareTextAscii(path, dir) == 0) return true;
  const std::string prefix = dir + "\\";
  if (platform::CompareTextAscii(path.substr(0, prefix.size()), prefix) != 0) return false;
  int depth = 0;
  size_t start = prefix.size();
  while (start <= path.size()) {
    const size_t end = std::min(path.find_first_of("\\/", start), path.size());
    std::string part = path.substr(start, end - start);
    start = end + 1;
    if (part.find(':') != std::string::npos) return false;
    if (part.empty() || part == ".") continue;
    part.erase(part.find_last_not_of(". ") + 1);
    depth += part.empty() ? -1 : 1;
    if (depth < 0) return false;
  }
  return true;
}

void ExtractInto(MemoryFileSystem& fs) {
  TUnZipper zip;
  zip.DoAll = true;
  zip.RecreateDirs = true;
  zip.OverwriteMode = Always;
  std::vector<int64_t> stated;  // of each file entry started, in order
  zip.OnStartUnZip = [&stated](TUnZipper* z, int index, const std::string&, bool&) {
    if (!z->Filename(index).empty()) stated.push_back(z->Entry(index).UncompressedSize);
  };
  zip.SetDestDir(kDest);
  zip.SetZipName(kArchive);
  try {
    zip.UnZip();
  } catch (const Exception&) {
  }
  size_t file = 0;
  for (const MemoryFileSystem::Made& made : fs.Created()) {
    if (!StaysInside(made.path, kDest)) Fail("created outside the destination", made.path);
    if (made.directory) continue;
    const int64_t limit = file < stated.size() ? std::max<int64_t>(stated[file], 0) : 0;
    ++file;
    if (static_cast<int64_t>(made.peak_size) > limit) Fail("larger than stated", made.path);
  }
}

void TestWithPasswords() {
  TUnZipper zip;
  zip.DoAll = true;
  zip.RecreateDirs = true;
  zip.TestOnly = true;
  zip.Password = "secret";
  // A second password once per entry: enough to take the retry paths, never a loop.
  std::set<int> offered;
  zip.OnBadPassword = [&offered](TUnZipper*, int index, std::string& password) {
    if (offered.insert(index).second) password = "5283017469602738415062983701548269";
  };
  zip.SetDestDir(kDest);
  zip.SetZipName(kArchive);
  try {
    zip.UnZip();
  } catch (const Exception&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MemoryFileSystem fs(kDiskSize);
  fs.AddFile(kArchive, std::string(reinterpret_cast<const char*>(data), size));
  platform::SetFileSystem(&fs);
  TestWithPasswords();
  ExtractInto(fs);
  platform::SetFileSystem(nullptr);
  return 0;
}
