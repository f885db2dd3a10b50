// A set of texts by their identity under CompareTextLocale (paths, names), each keyed once
// with TextLocaleKey: adding and finding cost one key and a hash probe, not a comparison with
// every text so far.
//
//   platform::TextSet placed;
//   if (placed.Add(path)) lines.push_back(path);   // each path once, whatever its case
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace platform {

class TextSet {
 public:
  TextSet() = default;
  explicit TextSet(const std::vector<std::string>& texts);

  // False when an equal text is there already.
  bool Add(std::string_view text);
  bool Contains(std::string_view text) const;
  bool Empty() const { return keys_.empty(); }

 private:
  std::unordered_set<std::string> keys_;
};

}  // namespace platform
