// Text services that Windows provides itself: the OEM code page and the user's sort order.
#include <windows.h>

#include <climits>

#include "platform/text.h"

namespace platform {

namespace {

// One code page to another through UTF-16.
std::string Recode(std::string_view text, UINT from, UINT to) {
  if (text.empty() || text.size() > INT_MAX) return std::string(text);
  const int size = static_cast<int>(text.size());
  const int wide_size = MultiByteToWideChar(from, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<size_t>(wide_size), L'\0');
  MultiByteToWideChar(from, 0, text.data(), size, wide.data(), wide_size);
  const int out_size =
      WideCharToMultiByte(to, 0, wide.data(), wide_size, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(out_size), '\0');
  WideCharToMultiByte(to, 0, wide.data(), wide_size, out.data(), out_size, nullptr, nullptr);
  return out;
}

}  // namespace

std::string AnsiToUtf8(std::string_view text) {
  return Recode(text, CP_ACP, CP_UTF8);
}

std::string Utf8ToAnsi(std::string_view text) {
  return Recode(text, CP_UTF8, CP_ACP);
}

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
