// Text services that Windows provides itself: the OEM code page and the user's sort order.
#include <windows.h>

#include <climits>

#include "platform/text.h"

namespace platform {

std::string OemToAnsiText(std::string_view text) {
  std::string out(text);
  if (!out.empty()) OemToCharBuffA(out.data(), out.data(), static_cast<DWORD>(out.size()));
  return out;
}

int CompareTextLocale(std::string_view a, std::string_view b) {
  if (a.size() <= INT_MAX && b.size() <= INT_MAX) {
    const int result =
        CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.data(), static_cast<int>(a.size()),
                       b.data(), static_cast<int>(b.size()));
    if (result != 0) return result - CSTR_EQUAL;
  }
  return CompareTextAscii(a, b);
}

}  // namespace platform
