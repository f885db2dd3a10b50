#include "platform/path_safety.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "platform/file_name.h"
#include "platform/text.h"

namespace platform {

namespace {

constexpr std::string_view kSeparators = "\\/";
constexpr std::string_view kForbiddenInNames = "<>:\"/\\|?*";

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
  const std::string upper = AsciiUpper(base);
  return std::find(kDevices.begin(), kDevices.end(), upper) != kDevices.end();
}

// Every component of `path` (empty ones too) passes `safe`.
template <typename Check>
bool EveryComponent(std::string_view path, Check safe) {
  size_t start = 0;
  while (start <= path.size()) {
    const size_t end = std::min(path.find_first_of(kSeparators, start), path.size());
    if (!safe(path.substr(start, end - start))) return false;
    start = end + 1;
  }
  return true;
}

bool IsSafeComponent(std::string_view component) {
  return !ClimbsOut(component) && !NamesDevice(component);
}

// `root` without its trailing "\"; "" for a root that is not a drive-absolute path.
std::string_view DriveAbsolute(std::string_view root) {
  if (!root.empty() && root.back() == '\\') root.remove_suffix(1);
  const bool drive = root.size() >= 2 && std::isalpha(static_cast<unsigned char>(root[0])) != 0 &&
                     root[1] == ':' && (root.size() == 2 || root[2] == '\\');
  return drive ? root : std::string_view();
}

}  // namespace

bool IsSafeRelativePath(std::string_view relative, DeviceNames devices) {
  if (relative.empty() || relative.find('\0') != std::string_view::npos) return false;
  if (relative.find(':') != std::string_view::npos) return false;
  if (!relative.empty() && kSeparators.find(relative.front()) != std::string_view::npos) {
    return false;
  }
  if (devices == DeviceNames::Ordinary) {
    return EveryComponent(relative, [](std::string_view c) { return !ClimbsOut(c); });
  }
  return EveryComponent(relative, IsSafeComponent);
}

bool IsPlainName(std::string_view name) {
  const auto bad = [](char c) {
    return static_cast<unsigned char>(c) < ' ' ||
           kForbiddenInNames.find(c) != std::string_view::npos;
  };
  return !name.empty() && name.back() != '.' && name.back() != ' ' &&
         std::none_of(name.begin(), name.end(), bad) && !NamesDevice(name);
}

bool IsPlainFullPath(std::string_view path) {
  const bool drive = !DriveAbsolute(path.substr(0, 3)).empty() && path.size() > 3;
  // "/" is no separator here but a forbidden character.
  return drive && path.find('/') == std::string_view::npos &&
         EveryComponent(path.substr(3), IsPlainName);
}

bool IsSafeFullPath(std::string_view path, const std::vector<std::string>& roots) {
  if (!IsPlainFullPath(path)) return false;
  return std::any_of(roots.begin(), roots.end(), [path](const std::string& given) {
    const std::string_view root = DriveAbsolute(given);
    return !root.empty() && PathInside(path, root).has_value();
  });
}

}  // namespace platform
