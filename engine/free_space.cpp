// The free-space check before the run and the diagnosis of a failed write.
#include "engine/free_space.h"

#include "platform/file_system.h"
#include "platform/format.h"
#include "platform/text.h"

namespace {

// Below this much free space a failed write is taken for a full disk: the largest write the
// run makes (a block of the reader, clusters rounded up) cannot fit in it.
constexpr uint64_t kNearlyFull = 1 << 20;

// The disk a path lies on, as a key: the drive letter, or the share of a network path.
std::string VolumeKey(const std::string& path) {
  if (path.starts_with("\\\\")) {
    const size_t server_end = path.find('\\', 2);
    const size_t share_end =
        server_end == std::string::npos ? server_end : path.find('\\', server_end + 1);
    return platform::AsciiUpper(path.substr(0, share_end));
  }
  return platform::AsciiUpper(path.substr(0, 2));
}

}  // namespace

std::vector<SpaceShortage> FindShortages(const std::string& install_dir,
                                         const std::string& system_dir, PayloadBytes payload) {
  platform::FileSystem& fs = platform::Files();
  std::vector<SpaceShortage> shortages;
  const auto check = [&](const std::string& folder, uint64_t needed) {
    const std::optional<uint64_t> free = fs.FreeBytes(folder);
    if (free && *free < needed) shortages.push_back({folder, needed, *free});
  };
  check(install_dir, payload.all);
  if (VolumeKey(system_dir) != VolumeKey(install_dir)) check(system_dir, payload.system);
  return shortages;
}

std::string ShortageMessage(const ProductConfig& config,
                            const std::vector<SpaceShortage>& shortages) {
  std::string text;
  for (const SpaceShortage& s : shortages) {
    text += platform::Format(config.MsgNotEnoughSpace, {s.folder, SizeText(config, s.needed, true),
                                                        SizeText(config, s.available, false)}) +
            "\r\n";
  }
  return text + config.MsgFreeSomeSpace;
}

std::optional<std::string> DiskFullMessage(const ProductConfig& config, const std::string& folder) {
  const std::optional<uint64_t> free = platform::Files().FreeBytes(folder);
  if (!free || *free >= kNearlyFull) return std::nullopt;
  return platform::Format(config.MsgDiskFull, {folder, SizeText(config, *free, false)});
}

std::string SizeText(const ProductConfig& config, uint64_t bytes, bool round_up) {
  // Whole units keep the figures free of a decimal separator that differs by language; the
  // next unit is taken only from ten of it on, so no figure is a single rounded digit.
  constexpr uint64_t kKilo = 1024;
  const auto in = [&](uint64_t unit, const std::string& name) {
    const uint64_t whole = round_up ? (bytes + unit - 1) / unit : bytes / unit;
    return std::to_string(whole) + " " + name;
  };
  if (bytes < 10 * kKilo * kKilo) return in(kKilo, config.UnitKilobytes);
  if (bytes < 10 * kKilo * kKilo * kKilo) return in(kKilo * kKilo, config.UnitMegabytes);
  return in(kKilo * kKilo * kKilo, config.UnitGigabytes);
}
