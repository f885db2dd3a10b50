/*
 * Creates a freshly named directory under the system temp path for each ScratchDir, and removes it
 * with all its contents in the destructor. Read and Write take paths relative to it.
 */
#include "tests/support/scratch_dir.h"

#include <fstream>
#include <random>
#include <sstream>

ScratchDir::ScratchDir() {
  std::random_device rd;
  path_ = std::filesystem::temp_directory_path() /
          ("rirovero-test-" + std::to_string(rd()) + std::to_string(rd()));
  std::filesystem::create_directories(path_);
}

ScratchDir::~ScratchDir() {
  // Only the error_code overloads are used, so the destructor never throws. A failed removal just
  // leaves the directory behind.
  std::error_code ec;
  // Read-only files inside must not stop the clean-up.
  for (const auto& e : std::filesystem::recursive_directory_iterator(path_, ec)) {
    std::filesystem::permissions(e.path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
  }
  std::filesystem::remove_all(path_, ec);
}

std::string ScratchDir::Read(const std::string& relative) const {
  std::ifstream in(path_ / relative, std::ios::binary);
  std::ostringstream out;
  // A file that cannot be opened reads as an empty string.
  out << in.rdbuf();
  return out.str();
}

void ScratchDir::Write(const std::string& relative, const std::string& content) const {
  const auto full = path_ / relative;
  // Nested relative paths need their parents created first. The temporary ofstream flushes and
  // closes at the end of the statement.
  std::filesystem::create_directories(full.parent_path());
  std::ofstream(full, std::ios::binary) << content;
}
