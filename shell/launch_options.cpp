#include "shell/launch_options.h"

#include <string_view>

#include "config/bilingual.h"
#include "platform/text.h"

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string Trimmed(const std::string& text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

// One blank-separated word of the command line: where it lies, and its text without quotes.
struct Word {
  size_t begin = 0;
  size_t end = 0;
  std::string text;
  bool quoted = false;
};

// Blanks outside quotes separate words; a path holds no quote, so every quote only groups.
std::vector<Word> Words(const std::string& tail) {
  std::vector<Word> words;
  size_t at = 0;
  while (true) {
    while (at < tail.size() && IsBlank(tail[at])) ++at;
    if (at == tail.size()) return words;
    Word word;
    word.begin = at;
    bool inside = false;
    for (; at < tail.size() && (inside || !IsBlank(tail[at])); ++at) {
      if (tail[at] == '"') {
        inside = !inside;
        word.quoted = true;
      } else {
        word.text += tail[at];
      }
    }
    word.end = at;
    words.push_back(std::move(word));
  }
}

// A word that begins like a switch ends an unquoted path, a switch of ours or not: a
// mistyped one is then reported instead of becoming part of the path.
bool LooksLikeSwitch(const std::string& word) {
  return word.size() >= 2 && (word[0] == '/' || word[0] == '-');
}

// The switches whose value is a path: the length of "D=" or "LOG=" after the "/" or "-" of
// `word`, 0 for any other word.
size_t PathSwitchLength(const std::string& word) {
  if (!LooksLikeSwitch(word)) return 0;
  const std::string name = platform::AsciiUpper(word.substr(1));
  for (const std::string_view prefix : {"D=", "LOG="}) {
    if (name.starts_with(prefix)) return prefix.size();
  }
  return 0;
}

// Takes one word that is no path switch; false when it is no switch of ours.
bool TakeSwitch(const std::string& word, LaunchOptions& options) {
  if (!LooksLikeSwitch(word)) return false;
  const std::string name = platform::AsciiUpper(word.substr(1));
  if (name == "S") {
    options.silent = true;
  } else if (name == "?" || name == "H") {
    options.help = true;
  } else if (name == "CURRENTUSER") {
    options.current_user = true;
  } else if (name == "LANG=RU" || name == "LANG=EN") {
    options.language = platform::AsciiLower(name.substr(5));
  } else {
    return false;
  }
  return true;
}

// A tool that quotes a path ending in "\" doubles that backslash; a path needs one at most.
std::string OneEndBackslash(std::string path) {
  while (path.size() >= 2 && path.ends_with("\\\\")) path.pop_back();
  return path;
}

}  // namespace

LaunchOptions ParseLaunchOptions(const std::string& tail) {
  LaunchOptions options;
  const std::vector<Word> words = Words(tail);
  for (size_t i = 0; i < words.size(); ++i) {
    const Word& word = words[i];
    const size_t name_length = PathSwitchLength(word.text);
    if (name_length == 0) {
      if (!TakeSwitch(word.text, options)) {
        options.unknown.push_back(tail.substr(word.begin, word.end - word.begin));
      }
      continue;
    }
    // A path without quotes runs on over the words up to the next switch.
    size_t last = i;
    if (!word.quoted) {
      while (last + 1 < words.size() && !LooksLikeSwitch(words[last + 1].text)) ++last;
    }
    std::string path = word.text.substr(1 + name_length);
    for (size_t next = i + 1; next <= last; ++next) {
      path += tail.substr(words[next - 1].end, words[next].begin - words[next - 1].end);
      path += words[next].text;
    }
    path = OneEndBackslash(Trimmed(path));
    if (name_length == 2) {
      options.install_dir = path;
    } else if (!path.empty()) {
      options.log_file = path;
    } else {
      options.unknown.push_back(tail.substr(word.begin, word.end - word.begin));
    }
    i = last;
  }
  return options;
}

std::string SwitchesText(const std::string& language) {
  return Bilingual(language)(
      "RIrovERO.exe [/S] [/LANG=ru|en] [/LOG=файл] [/CURRENTUSER] [/D=каталог]\r\n\r\n"
      "/S — установка без окон и вопросов; итог — код завершения и журнал /LOG\r\n"
      "/LANG=ru, /LANG=en — язык установки\r\n"
      "/LOG=файл — журнал установки (текст UTF-8)\r\n"
      "/CURRENTUSER — ярлыки только для текущей учетной записи\r\n"
      "/D=каталог — каталог установки (с пробелами — в кавычках или без них)\r\n"
      "/? или /H — этот список",
      "RIrovERO.exe [/S] [/LANG=ru|en] [/LOG=file] [/CURRENTUSER] [/D=directory]\r\n\r\n"
      "/S - install without any window or question; the outcome is the exit status and the "
      "/LOG file\r\n"
      "/LANG=ru, /LANG=en - the language of the installation\r\n"
      "/LOG=file - a log of the installation (UTF-8 text)\r\n"
      "/CURRENTUSER - shortcuts for the current account only\r\n"
      "/D=directory - the target directory (blanks in it quoted or not)\r\n"
      "/? or /H - this list");
}

std::string UnknownSwitchText(const LaunchOptions& options, const std::string& language) {
  std::string words;
  for (const std::string& word : options.unknown) words += (words.empty() ? "" : " ") + word;
  const Bilingual pick(language);
  return pick("Неизвестный параметр командной строки: ", "Unknown command line switch: ") + words +
         pick(". Установка не выполнена.", ". Nothing was installed.") + "\r\n\r\n" +
         SwitchesText(language);
}
