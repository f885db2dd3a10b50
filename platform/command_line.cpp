/*
 * Separates a command line's program name from its tail and splits the tail into words, with
 * quotes toggling grouping.
 */
#include "platform/command_line.h"

namespace platform {

std::string CommandTail(const std::string& line) {
  size_t at = 0;
  if (!line.empty() && line[0] == '"') {
    at = line.find('"', 1);
    // An unclosed quote makes the whole line the name and leaves the tail empty. "\"C:\a b\x.exe\"
    // /s" gives " /s".
    at = at == std::string::npos ? line.size() : at + 1;
  } else {
    at = line.find_first_of(" \t");
    if (at == std::string::npos) at = line.size();
  }
  return line.substr(at);
}

std::vector<std::string> SplitCommandLine(const std::string& tail) {
  std::vector<std::string> args;
  std::string current;
  bool quoted = false;
  bool any = false;
  for (char c : tail) {
    // A quote marks a word as present, so a bare "" yields an empty argument. Backslashes have no
    // escaping role.
    if (c == '"') {
      quoted = !quoted;
      any = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      // Runs of blanks produce no empty words, because `any` is false between them.
      if (any) args.push_back(current);
      current.clear();
      any = false;
    } else {
      current += c;
      any = true;
    }
  }
  if (any) args.push_back(current);
  return args;
}

}  // namespace platform
