/*
 * Console input and output on POSIX through the standard C++ streams.
 */
#include <iostream>

#include "platform/console.h"

namespace platform {

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
  // Skips argv[0], the program name, when there is one.
  return {argv + (argc > 0 ? 1 : 0), argv + argc};
}

std::ostream& ConsoleOut() {
  return std::cout;
}

std::ostream& ConsoleErr() {
  return std::cerr;
}

std::optional<std::string> ConsoleReadLine() {
  std::string line;
  if (!std::getline(std::cin, line)) return std::nullopt;
  // A trailing carriage return from CRLF input is dropped.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

}  // namespace platform
