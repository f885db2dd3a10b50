#include "archive/stored_path.h"

#include <algorithm>
#include <array>

#include "platform/text.h"

namespace {

constexpr std::string_view kSeparators = "\\/";

// What Windows makes of a name: trailing dots and spaces are dropped.
std::string_view WithoutTrailingDotsAndSpaces(std::string_view name) {
  const size_t end = name.find_last_not_of(". ");
  return end == std::string_view::npos ? std::string_view() : name.substr(0, end + 1);
}

bool ClimbsOut(std::string_view component) {
  // "." stays where it is; every other run of dots and spaces ends up as ".." or nothing.
  return !component.empty() && component != "." && WithoutTrailingDotsAndSpaces(component).empty();
}

// Reserved device names; the part before the first dot decides, trailing spaces ignored.
bool NamesDevice(std::string_view component) {
  static constexpr std::array<std::string_view, 27> kDevices = {
      "CON",  "PRN",  "AUX",  "NUL",  "CONIN$", "CONOUT$", "CLOCK$", "COM0", "COM1",
      "COM2", "COM3", "COM4", "COM5", "COM6",   "COM7",    "COM8",   "COM9", "LPT0",
      "LPT1", "LPT2", "LPT3", "LPT4", "LPT5",   "LPT6",    "LPT7",   "LPT8", "LPT9"};
  std::string_view base = component.substr(0, component.find('.'));
  base = base.substr(0, base.find_last_not_of(' ') + 1);
  const std::string upper = platform::AsciiUpper(base);
  return std::find(kDevices.begin(), kDevices.end(), upper) != kDevices.end();
}

}  // namespace

bool RefusedStoredPath(std::string_view path) {
  if (path.find('\0') != std::string_view::npos) return true;
  if (path.size() >= 2 && kSeparators.find(path[0]) != std::string_view::npos &&
      kSeparators.find(path[1]) != std::string_view::npos) {
    return true;
  }
  const size_t colon = path.find(':');
  if (colon != std::string_view::npos &&
      (colon != 1 || path.find(':', 2) != std::string_view::npos)) {
    return true;
  }
  size_t start = colon == 1 ? 2 : 0;
  while (start <= path.size()) {
    const size_t end = std::min(path.find_first_of(kSeparators, start), path.size());
    const std::string_view component = path.substr(start, end - start);
    if (ClimbsOut(component) || NamesDevice(component)) return true;
    start = end + 1;
  }
  return false;
}
