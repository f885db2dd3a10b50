/*
 * Stores each text's TextLocaleKey in a hash set, so texts that are equal under CompareTextLocale
 * collapse into one entry.
 */
#include "platform/text_set.h"

#include "platform/text.h"

namespace platform {

TextSet::TextSet(const std::vector<std::string>& texts) {
  keys_.reserve(texts.size());
  for (const std::string& text : texts) Add(text);
}

bool TextSet::Add(std::string_view text) {
  return keys_.insert(TextLocaleKey(text)).second;
}

bool TextSet::Contains(std::string_view text) const {
  return keys_.count(TextLocaleKey(text)) != 0;
}

}  // namespace platform
