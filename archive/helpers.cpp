/*
 * Computes rounded progress percentages, repairs out-of-range fields in a packed DOS date-time,
 * and fetches a drive's volume label for the zip reader; each function stands alone and keeps no
 * state.
 */
#include "archive/helpers.h"

#include <cmath>

#include "platform/file_system.h"

namespace {
// Both widths meet here as doubles: part 1 of total 8 is 12.5, which rounds to 12, and part 3 of
// total 8 is 37.5, which rounds to 38.
int RoundedPercent(double total, double part) {
  if (total <= 0) return 0;
  // nearbyint rounds halves to even in the default rounding mode.
  const double p = std::nearbyint(part * 100.0 / total);
  // A negative part (a damaged size read as signed) counts as none.
  return p > 100 ? 100 : p < 0 ? 0 : static_cast<int>(p);
}
}  // namespace

int Percent(int32_t total, int32_t part) {
  return RoundedPercent(total, part);
}

int Percent64(int64_t total, int64_t part) {
  return RoundedPercent(static_cast<double>(total), static_cast<double>(part));
}

uint32_t RepairDosDateTime(uint32_t value) {
  uint32_t hour = (value >> 11) & 0x1F, minute = (value >> 5) & 0x3F, second = (value & 0x1F) * 2;
  uint32_t year = ((value >> 25) & 0x7F) + 1980, month = (value >> 21) & 0x0F;
  uint32_t day = (value >> 16) & 0x1F;
  bool clamped = false;
  const auto clamp_above = [&clamped](uint32_t& v, uint32_t limit) {
    if (v > limit) {
      v = limit;
      clamped = true;
    }
  };
  // A stored seconds field of 30 reads as 60, is clamped to 59 and is written back halved as 29;
  // the 7-bit year field reaches 2107 and is clamped to 2099.
  clamp_above(hour, 24);
  clamp_above(minute, 59);
  clamp_above(second, 59);
  clamp_above(year, 2099);
  clamp_above(month, 12);
  if (month == 0) {
    month = 1;
    clamped = true;
  }
  if (day == 0) {
    day = 1;
    clamped = true;
  }
  if (!clamped) return value;
  return (second / 2) | minute << 5 | hour << 11 | day << 16 | month << 21 | (year - 1980) << 25;
}

std::string VolumeLabel(const std::string& root) {
  return platform::Files().VolumeLabel(root);
}
