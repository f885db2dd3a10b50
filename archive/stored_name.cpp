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
  const auto field = ExtraFieldData(extra, kUnicodePathId);
  if (!field || field->size() < 5 || static_cast<uint8_t>((*field)[0]) != kUnicodePathVersion ||
      GetU32(reinterpret_cast<const uint8_t*>(field->data()) + 1) != Crc32Of(stored)) {
    return std::nullopt;
  }
  return field->substr(5);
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
