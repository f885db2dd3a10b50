// The directory's memory: a small multiple of its names' bytes, and a directory larger than
// memory allows is named and forgotten. This file's operator new counts the bytes in use and
// fails the allocation a test chooses.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "archive/UnZipper.h"
#include "tests/support/archive_file.h"
#include "tests/support/zip_builder.h"

namespace {
// Allocations until one fails once; -1: none fails.
std::atomic<long> allocations_until_failure{-1};
// Bytes allocated and not yet freed.
std::atomic<long long> bytes_in_use{0};
// Each block carries its size in front, kept aligned as malloc's.
constexpr std::size_t kSizeHeader = alignof(std::max_align_t);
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
  if (void* p = std::malloc(size + kSizeHeader)) {
    *static_cast<std::size_t*>(p) = size;
    bytes_in_use += static_cast<long long>(size);
    return static_cast<char*>(p) + kSizeHeader;
  }
  throw std::bad_alloc();
}
void Free(void* p) {
  if (p == nullptr) return;
  void* block = static_cast<char*>(p) - kSizeHeader;
  bytes_in_use -= static_cast<long long>(*static_cast<std::size_t*>(block));
  std::free(block);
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
  Free(p);
}
[[gnu::noinline]] void operator delete[](void* p) noexcept {
  Free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
  Free(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept {
  Free(p);
}
[[gnu::noinline]] void operator delete(void* p, const std::nothrow_t&) noexcept {
  Free(p);
}
[[gnu::noinline]] void operator delete[](void* p, const std::nothrow_t&) noexcept {
  Free(p);
}

namespace {

// Bytes the directory of `entries` entries holds once read, each named like
// "folder012/file00345.txt" (23 bytes).
long long DirectoryBytes(int entries) {
  ZipBuilder many;
  for (int i = 0; i < entries; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "folder%03d/file%05d.txt", i % 1000, i);
    many.Add({.name = name});
  }
  ScratchDir dir;
  const std::string path = WriteArchive(dir, "many.zip", many.Build());
  TUnZipper zip;
  zip.SetZipName(path);
  const long long before = bytes_in_use;
  zip.OpenZip();
  return bytes_in_use - before;
}

TEST(DirectoryMemory, TheDirectoryKeepsLittleMoreThanItsNames) {
  const long long small = DirectoryBytes(1000);
  const long long large = DirectoryBytes(8000);
  // Per further entry: its 23 bytes of name and a record of fixed size, nothing else that
  // grows with the entries (no allocation of its own; the names' arena may hold twice theirs).
  const double per_entry = static_cast<double>(large - small) / 7000;
  EXPECT_LE(per_entry, 2 * 23 + 96) << per_entry;
}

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
