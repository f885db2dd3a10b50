// The text of one interface language out of a Russian and an English one.
#pragma once

#include <string>
#include <string_view>

class Bilingual {
 public:
  // "ru" picks the Russian texts; any other code, the empty one included, the English ones.
  explicit Bilingual(std::string_view language) : russian_(language == "ru") {}

  std::string operator()(std::string_view ru, std::string_view en) const {
    return std::string(russian_ ? ru : en);
  }

 private:
  bool russian_;
};
