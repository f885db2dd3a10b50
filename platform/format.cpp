/*
 * Expands %s, %N:s and %% in one left-to-right pass over the pattern, keeping a cursor that names
 * the argument for the next plain %s.
 */
#include "platform/format.h"

#include <vector>

namespace platform {

std::string Format(std::string_view pattern, std::initializer_list<std::string_view> args) {
  const std::vector<std::string_view> list(args);
  std::string out;
  size_t next = 0;
  for (size_t i = 0; i < pattern.size(); ++i) {
    // A lone '%' at the very end is copied as it is.
    if (pattern[i] != '%' || i + 1 >= pattern.size()) {
      out += pattern[i];
      continue;
    }
    const char c = pattern[i + 1];
    if (c == '%') {
      out += '%';
      ++i;
    } else if (c == 's') {
      if (next < list.size()) out += list[next];
      ++next;
      ++i;
    } else if (c >= '0' && c <= '9' && i + 3 < pattern.size() && pattern[i + 2] == ':' &&
               pattern[i + 3] == 's') {
      const auto index = static_cast<size_t>(c - '0');
      if (index < list.size()) out += list[index];
      // Example: "%1:s %s" with a, b, c gives "b c", since the cursor moves to 2.
      next = index + 1;
      i += 3;
    } else {
      // An unknown pair keeps the '%', and the following character is copied on the next turn.
      out += '%';
    }
  }
  return out;
}

}  // namespace platform
