// Writes archive bytes into a scratch directory and returns the path for TUnZipper.
#pragma once

#include <string>

#include "tests/support/scratch_dir.h"

inline std::string WriteArchive(const ScratchDir& dir, const std::string& name,
                                const std::string& bytes) {
  dir.Write(name, bytes);
  return dir.str() + "/" + name;
}
