// DOS date and time (time in the low word, date in the high word), local time.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>

namespace platform {

// nullopt when the value is not a valid date (the platform's FileDateToDateTime refusing it).
std::optional<std::time_t> DosToUnixTime(uint32_t dos);
uint32_t UnixToDosTime(std::time_t t);

}  // namespace platform
