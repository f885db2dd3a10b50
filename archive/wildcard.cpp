// IsMatch: "?" one character, "*" any run, "<items>" one character of a set ("!" or "^"
// negates; an item is a character or a range x-y), "*<set>" a run of characters of the set.
// "[items]" is a one-character set as well, as shells write it; "*[set]" stays a star followed
// by one character of the set.
#include <optional>
#include <string_view>
#include <vector>

#include "archive/object_list.h"
#include "platform/text.h"

namespace {

enum Result {
  kMatch = 1,
  kPatternEnded = 2,
  kTextEnded = 3,
  kOutsideSet = 4,
  kDiffers = 5,
  kMalformed = 6
};

struct CharSet {
  bool negated = false;
  std::vector<std::pair<unsigned char, unsigned char>> ranges;

  bool Admits(char ch) const {
    const auto c = static_cast<unsigned char>(ch);
    bool in = false;
    for (const auto& [lo, hi] : ranges) in = in || (lo <= c && c <= hi);
    return in != negated;
  }
};

// A star's set, read whole from just after its "<"; `p` ends on the closing ">".
std::optional<CharSet> ReadStarSet(std::string_view pat, size_t& p) {
  CharSet set;
  if (p < pat.size() && (pat[p] == '!' || pat[p] == '^')) {
    set.negated = true;
    ++p;
  }
  if (p < pat.size() && pat[p] == '>') return std::nullopt;
  while (p < pat.size() && pat[p] != '>') {
    const auto lo = static_cast<unsigned char>(pat[p]);
    if (p + 1 < pat.size() && pat[p + 1] == '-') {
      if (p + 2 >= pat.size() || pat[p + 2] == '>') return std::nullopt;
      set.ranges.emplace_back(lo, static_cast<unsigned char>(pat[p + 2]));
      p += 3;
    } else {
      set.ranges.emplace_back(lo, lo);
      ++p;
    }
  }
  if (p >= pat.size()) return std::nullopt;
  return set;
}

int Match(std::string_view pat, std::string_view text);

int MatchAfterStar(std::string_view rest, std::string_view text, const CharSet* set) {
  while (!rest.empty() && rest.front() == '*') rest.remove_prefix(1);
  if (rest.empty()) {
    for (char c : text) {
      if (set != nullptr && !set->Admits(c)) return kTextEnded;
    }
    return kMatch;
  }
  for (size_t u = 0; u < text.size(); ++u) {
    const char first = rest.front();
    if ((first == '?' || first == '<' || first == '[' || first == text[u]) &&
        Match(rest, text.substr(u)) == kMatch) {
      return kMatch;
    }
    if (set != nullptr && !set->Admits(text[u])) return kTextEnded;
  }
  return kTextEnded;
}

// One "<...>" (or "[...]") item against `c`, read only as far as needed; `p` ends on its
// closing character.
int MatchSet(std::string_view pat, size_t& p, char ch) {
  const char close = pat[p] == '[' ? ']' : '>';
  const auto c = static_cast<unsigned char>(ch);
  ++p;
  bool negated = false;
  if (p < pat.size() && (pat[p] == '!' || pat[p] == '^')) {
    negated = true;
    ++p;
  }
  if (p < pat.size() && pat[p] == close) return kMalformed;
  bool in = false;
  while (!in) {
    if (p >= pat.size()) return kMalformed;
    if (pat[p] == close) break;
    const auto lo = static_cast<unsigned char>(pat[p]);
    if (p + 1 < pat.size() && pat[p + 1] == '-') {
      if (p + 2 >= pat.size() || pat[p + 2] == close) return kMalformed;
      in = lo <= c && c <= static_cast<unsigned char>(pat[p + 2]);
      p += 3;
    } else {
      in = lo == c;
      ++p;
    }
  }
  if (in == negated) return kOutsideSet;
  while (p < pat.size() && pat[p] != close) ++p;
  return p < pat.size() ? kMatch : kMalformed;
}

int Match(std::string_view pat, std::string_view text) {
  if (pat == "*") return kMatch;
  size_t p = 0;
  size_t t = 0;
  while (p < pat.size()) {
    if (t >= text.size()) return pat[p] == '*' && p + 1 == pat.size() ? kMatch : kTextEnded;
    switch (pat[p]) {
      case '*': {
        if (p + 1 < pat.size() && pat[p + 1] == '<') {
          p += 2;
          const auto set = ReadStarSet(pat, p);
          if (!set) return kMalformed;
          return MatchAfterStar(pat.substr(p + 1), text.substr(t), &*set);
        }
        return MatchAfterStar(pat.substr(p), text.substr(t), nullptr);
      }
      case '<':
      case '[': {
        const int r = MatchSet(pat, p, text[t]);
        if (r != kMatch) return r;
        break;
      }
      case '?':
        break;
      default:
        if (pat[p] != text[t]) return kDiffers;
    }
    ++p;
    ++t;
  }
  return t >= text.size() ? kMatch : kPatternEnded;
}

}  // namespace

bool IsMatch(const std::string& pattern, const std::string& text) {
  return Match(platform::AsciiLower(pattern), platform::AsciiLower(text)) == kMatch;
}
