// Text services that Windows provides itself: code pages we have no table of, the user's
// sort order, UTF-16.
#include <windows.h>

#include <algorithm>
#include <climits>

#include "platform/system_code_page.h"
#include "platform/text.h"
#include "platform/win32/wide.h"

namespace platform {

namespace win32 {

std::wstring Wide(std::string_view utf8) {
  const std::u16string text = Utf8ToUtf16(utf8);
  return {text.begin(), text.end()};
}

std::string Narrow(std::wstring_view utf16) {
  return Utf16ToUtf8(std::u16string(utf16.begin(), utf16.end()));
}

std::wstring WidePath(std::string_view utf8_path) {
  // CreateDirectory stops 12 characters short of MAX_PATH.
  constexpr size_t kShortLimit = MAX_PATH - 12;
  std::wstring path = Wide(utf8_path);
  if (path.size() < kShortLimit || path.rfind(L"\\\\?\\", 0) == 0) return path;
  // The "\\?\" form takes the path as it stands: made full and tidy first.
  const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (size == 0) return path;
  std::wstring full(size, L'\0');
  const DWORD length = GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
  if (length == 0 || length >= size) return path;
  full.resize(length);
  if (full.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

}  // namespace win32

namespace system_code_page {

unsigned AnsiCodePage() {
  return GetACP();
}

std::optional<std::u16string> Decode(std::string_view bytes, unsigned code_page) {
  if (bytes.size() > INT_MAX) return std::nullopt;
  const int size = static_cast<int>(bytes.size());
  const int wide_size = MultiByteToWideChar(code_page, 0, bytes.data(), size, nullptr, 0);
  if (wide_size <= 0 && size > 0) return std::nullopt;
  std::wstring wide(static_cast<size_t>(wide_size), L'\0');
  MultiByteToWideChar(code_page, 0, bytes.data(), size, wide.data(), wide_size);
  return std::u16string(wide.begin(), wide.end());
}

std::optional<std::string> Encode(std::u16string_view text, unsigned code_page, bool* holds) {
  if (text.size() > INT_MAX) return std::nullopt;
  const std::wstring wide(text.begin(), text.end());
  const int size = static_cast<int>(wide.size());
  BOOL defaulted = FALSE;
  // No best fit: a character the page lacks must show as lost, not as a look-alike.
  const int out_size = WideCharToMultiByte(code_page, WC_NO_BEST_FIT_CHARS, wide.data(), size,
                                           nullptr, 0, nullptr, nullptr);
  if (out_size <= 0 && size > 0) return std::nullopt;
  std::string out(static_cast<size_t>(out_size), '\0');
  WideCharToMultiByte(code_page, WC_NO_BEST_FIT_CHARS, wide.data(), size, out.data(), out_size, "?",
                      &defaulted);
  if (holds != nullptr) *holds = !defaulted;
  return out;
}

int CompareText(std::string_view a, std::string_view b) {
  const std::wstring wa = win32::Wide(a);
  const std::wstring wb = win32::Wide(b);
  if (wa.size() <= INT_MAX && wb.size() <= INT_MAX) {
    const int result =
        CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, wa.data(), static_cast<int>(wa.size()),
                       wb.data(), static_cast<int>(wb.size()));
    if (result != 0) return result - CSTR_EQUAL;
  }
  return CompareTextAscii(a, b);
}

std::string TextKey(std::string_view text) {
  // The system's sort key with the same flags: it compares as CompareStringW does.
  constexpr DWORD kFlags = LCMAP_SORTKEY | NORM_IGNORECASE;
  const std::wstring wide = win32::Wide(text);
  if (wide.size() <= INT_MAX) {
    const int length = static_cast<int>(wide.size());
    const int size = LCMapStringW(LOCALE_USER_DEFAULT, kFlags, wide.data(), length, nullptr, 0);
    std::string key(static_cast<size_t>(std::max(size, 0)), '\0');
    if (size > 0 && LCMapStringW(LOCALE_USER_DEFAULT, kFlags, wide.data(), length,
                                 reinterpret_cast<LPWSTR>(key.data()), size) == size) {
      key.pop_back();  // the terminating zero byte
      return key;
    }
  }
  return AsciiUpper(text);
}

}  // namespace system_code_page

}  // namespace platform
