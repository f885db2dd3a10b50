#include "shell/launch_options.h"

#include "config/bilingual.h"
#include "platform/command_line.h"
#include "platform/text.h"

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string TrimmedEnd(std::string text) {
  while (!text.empty() && IsBlank(text.back())) text.pop_back();
  return text;
}

// A whole value in quotes loses them; quotes inside stay.
std::string Unquoted(std::string text) {
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
    return text.substr(1, text.size() - 2);
  }
  return text;
}

// The end of the word that starts at `at`: the next blank outside quotes.
size_t WordEnd(const std::string& tail, size_t at) {
  bool quoted = false;
  for (; at < tail.size(); ++at) {
    if (tail[at] == '"') quoted = !quoted;
    if (IsBlank(tail[at]) && !quoted) break;
  }
  return at;
}

// Takes one word that is not /D=; false when it is no switch of ours.
bool TakeSwitch(const std::string& word, LaunchOptions& options) {
  if (word.size() < 2 || (word[0] != '/' && word[0] != '-')) return false;
  const std::string name = platform::AsciiUpper(word.substr(1));
  if (name == "S") {
    options.silent = true;
  } else if (name == "?" || name == "H") {
    options.help = true;
  } else if (name == "CURRENTUSER") {
    options.current_user = true;
  } else if (name == "LANG=RU" || name == "LANG=EN") {
    options.language = platform::AsciiLower(name.substr(5));
  } else if (name.starts_with("LOG=") && name.size() > 4) {
    options.log_file = word.substr(5);
  } else {
    return false;
  }
  return true;
}

}  // namespace

LaunchOptions ParseLaunchOptions(const std::string& tail) {
  LaunchOptions options;
  size_t at = 0;
  while (true) {
    while (at < tail.size() && IsBlank(tail[at])) ++at;
    if (at == tail.size()) break;
    const size_t end = WordEnd(tail, at);
    const std::string raw = tail.substr(at, end - at);
    if (raw.size() >= 3 && (raw[0] == '/' || raw[0] == '-') &&
        platform::AsciiUpper(raw.substr(1, 2)) == "D=") {
      options.install_dir = Unquoted(TrimmedEnd(tail.substr(at + 3)));
      break;
    }
    const auto words = platform::SplitCommandLine(raw);
    const std::string word = words.empty() ? std::string() : words.front();
    if (!TakeSwitch(word, options)) options.unknown.push_back(raw);
    at = end;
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
      "/D=каталог — каталог установки (до конца строки, без кавычек)\r\n"
      "/? или /H — этот список",
      "RIrovERO.exe [/S] [/LANG=ru|en] [/LOG=file] [/CURRENTUSER] [/D=directory]\r\n\r\n"
      "/S - install without any window or question; the outcome is the exit status and the "
      "/LOG file\r\n"
      "/LANG=ru, /LANG=en - the language of the installation\r\n"
      "/LOG=file - a log of the installation (UTF-8 text)\r\n"
      "/CURRENTUSER - shortcuts for the current account only\r\n"
      "/D=directory - the target directory (the rest of the line, no quotes needed)\r\n"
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
