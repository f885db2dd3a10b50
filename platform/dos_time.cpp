/*
 * Converts between packed DOS timestamps and time_t through struct tm in local time.
 */
#include "platform/dos_time.h"

namespace platform {

std::optional<std::time_t> DosToUnixTime(uint32_t dos) {
  std::tm tm{};
  // Seconds are stored halved in 5 bits: a field of 29 gives 58 seconds.
  tm.tm_sec = static_cast<int>((dos & 0x1F) * 2);
  tm.tm_min = static_cast<int>((dos >> 5) & 0x3F);
  tm.tm_hour = static_cast<int>((dos >> 11) & 0x1F);
  tm.tm_mday = static_cast<int>((dos >> 16) & 0x1F);
  tm.tm_mon = static_cast<int>((dos >> 21) & 0x0F) - 1;
  // DOS years count from 1980 and tm_year from 1900, hence +80.
  tm.tm_year = static_cast<int>((dos >> 25) & 0x7F) + 80;
  tm.tm_isdst = -1;
  // A day beyond the month's end is not refused here; mktime normalises it, so 31 February becomes
  // a day in early March.
  if (tm.tm_sec > 59 || tm.tm_min > 59 || tm.tm_hour > 23 || tm.tm_mday < 1 || tm.tm_mon < 0 ||
      tm.tm_mon > 11) {
    return std::nullopt;
  }
  const std::time_t t = std::mktime(&tm);
  if (t == static_cast<std::time_t>(-1)) return std::nullopt;
  return t;
}

uint32_t UnixToDosTime(std::time_t t) {
  std::tm tm{};
#ifdef _WIN32
  localtime_s(&tm, &t);
#else
  localtime_r(&t, &tm);
#endif
  // Years before 1980 cannot be encoded, so 1 January 1980 00:00 is returned: month 1 at bit 21
  // and day 1 at bit 16.
  if (tm.tm_year < 80) return (1u << 21) | (1u << 16);
  // Halving the seconds drops an odd second, so 59 seconds comes back as 58.
  return static_cast<uint32_t>(tm.tm_sec / 2) | static_cast<uint32_t>(tm.tm_min) << 5 |
         static_cast<uint32_t>(tm.tm_hour) << 11 | static_cast<uint32_t>(tm.tm_mday) << 16 |
         static_cast<uint32_t>(tm.tm_mon + 1) << 21 | static_cast<uint32_t>(tm.tm_year - 80) << 25;
}

}  // namespace platform
