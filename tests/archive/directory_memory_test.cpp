// A directory larger than memory allows: the reader says so and forgets the archive. The
// allocation that fails is chosen by this file's operator new, which otherwise only counts.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "archive/UnZipper.h"
#include "tests/support/archive_file.h"
#include "tests/support/zip_builder.h"

namespace {
// Allocations until one fails once; -1: none fails.
std::atomic<long> allocations_until_failure{-1};
}  // namespace

// Every form of new and delete but the aligned ones, so that each allocation is freed by its
// own kind. Not inlined: the compiler would otherwise pair the malloc and free it sees with the
// new and delete of their callers and warn of a mismatch.
namespace {
void* Allocate(std::size_t size) {
  long left = allocations_until_failure.load();
  while (left >= 0 && !allocations_until_failure.compare_exchange_weak(left, left - 1)) {
  }
  if (left == 0) throw std::bad_alloc();
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
}  // namespace

[[gnu::noinline]] void* operator new(std::size_t size) {
  return Allocate(size);
}
[[gnu::noinline]] void* operator new[](std::size_t size) {
  return Allocate(size);
}
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
[[gnu::noinline]] void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return operator new(size, std::nothrow);
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
  std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p) noexcept {
  std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}

namespace {

TEST(DirectoryMemory, ADirectoryBeyondMemoryIsNamedAndForgotten) {
  ZipBuilder many;
  for (int i = 0; i < 3000; ++i) many.Add({.name = std::to_string(i)});
  ScratchDir dir;
  TUnZipper zip;
  zip.SetZipName(WriteArchive(dir, "many.zip", many.Zip64().Build()));
  std::string message;
  allocations_until_failure = 2000;  // well inside the directory's records
  try {
    zip.OpenZip();
  } catch (const EOutOfResources& e) {
    message = e.what();
  }
  allocations_until_failure = -1;
  EXPECT_EQ(message, "Not enough memory for the directory of 3000 entries");
  EXPECT_EQ(zip.ZipName(), "");
  EXPECT_EQ(zip.Count(), 0);
}

}  // namespace
