// The text of one interface language out of a Russian and an English one. Russian texts are
// held in code page 1251, as every text of the installer.
#pragma once

#include <string>
#include <string_view>

class Bilingual {
 public:
  // "ru" picks the Russian texts; any other code, the empty one included, the English ones.
  explicit Bilingual(std::string_view language) : russian_(language == "ru") {}

  // `ru` is already in code page 1251.
  std::string operator()(std::string_view ru, std::string_view en) const {
    return std::string(russian_ ? ru : en);
  }
  // `ru_utf8` is written in UTF-8 (as in the source) and converted when picked.
  std::string Utf8(std::string_view ru_utf8, std::string_view en) const;

 private:
  bool russian_;
};
