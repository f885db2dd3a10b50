#include "archive/stored_name.h"

#include <algorithm>
#include <optional>

#include "archive/zip_records.h"
#include "decode/crc32.h"
#include "platform/text.h"

namespace {

constexpr uint16_t kUtf8NamesFlag = 0x0800;
constexpr uint16_t kUnicodePathId = 0x7075;
constexpr uint8_t kUnicodePathVersion = 1;

uint32_t Crc32Of(std::string_view bytes) {
  return ~crc32::Update(0xFFFFFFFF, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// Version 1, the CRC-32 of the stored name, the name in UTF-8. A field made for another
// name (the stored one was changed since) does not count.
std::optional<std::string_view> UnicodePath(std::string_view stored, std::string_view extra) {
  const auto* p = reinterpret_cast<const uint8_t*>(extra.data());
  for (size_t at = 0; at + 4 <= extra.size();) {
    const uint16_t id = GetU16(p + at);
    const size_t size = std::min<size_t>(GetU16(p + at + 2), extra.size() - at - 4);
    const uint8_t* field = p + at + 4;
    at += 4 + size;
    if (id != kUnicodePathId || size < 5 || field[0] != kUnicodePathVersion) continue;
    if (GetU32(field + 1) != Crc32Of(stored)) continue;
    return extra.substr(static_cast<size_t>(field - p) + 5, size - 5);
  }
  return std::nullopt;
}

// Broken UTF-8 becomes U+FFFD, so that every layer below sees well-formed text.
std::string WellFormed(std::string_view utf8) {
  return platform::Utf16ToUtf8(platform::Utf8ToUtf16(utf8));
}

}  // namespace

std::string StoredNameToText(std::string_view stored, uint16_t flags, std::string_view extra) {
  std::string name;
  if ((flags & kUtf8NamesFlag) != 0) {
    name = WellFormed(stored);
  } else if (const auto unicode = UnicodePath(stored, extra)) {
    name = WellFormed(*unicode);
  } else {
    name = platform::OemNameToUtf8(stored);
  }
  std::replace(name.begin(), name.end(), '/', '\\');
  return name;
}
