// Whether the disks can take the payload, asked before the run touches anything: every file
// is unpacked on the target's disk first, and the system directory's disk takes the files
// that go there (a disk holding both takes them once). And after a write failed, whether it
// was for lack of space.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "config/product_config.h"

// The payload's size once unpacked.
struct PayloadBytes {
  uint64_t all = 0;
  uint64_t system = 0;  // of the files that go into the system directory
};

// A disk that has less free space than the run needs there.
struct SpaceShortage {
  std::string folder;  // the target or the system directory
  uint64_t needed = 0;
  uint64_t available = 0;
};

// The disks of `install_dir` and `system_dir` that cannot take `payload`; a disk whose free
// space the system cannot tell is taken to have enough.
std::vector<SpaceShortage> FindShortages(const std::string& install_dir,
                                         const std::string& system_dir, PayloadBytes payload);

// The message naming each shortage's folder, the space needed and the space free.
std::string ShortageMessage(const ProductConfig& config,
                            const std::vector<SpaceShortage>& shortages);

// After a failed write in `folder`: the message saying its disk is full, when it is so near
// full that the write cannot have fitted; nullopt otherwise.
std::optional<std::string> DiskFullMessage(const ProductConfig& config, const std::string& folder);

// `bytes` in KB, MB or GB, whole units, rounded up (a need) or down (what is free).
std::string SizeText(const ProductConfig& config, uint64_t bytes, bool round_up);
