/*
 * Passes the Russian text through platform::Utf8ToCp1251; the English text comes back unchanged.
 */
#include "config/bilingual.h"

#include "platform/text.h"

std::string Bilingual::Utf8(std::string_view ru_utf8, std::string_view en) const {
  return russian_ ? platform::Utf8ToCp1251(ru_utf8) : std::string(en);
}
