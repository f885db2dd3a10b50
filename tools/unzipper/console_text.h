// Names inside the program are in the ANSI code page (1251); the Linux terminal and command
// line speak UTF-8. On Windows both sides are the ANSI code page already.
#pragma once

#include <string>

#include "platform/text.h"

inline std::string ToConsole(const std::string& ansi) {
#ifdef _WIN32
  return ansi;
#else
  return platform::Cp1251ToUtf8(ansi);
#endif
}

inline std::string FromCommandLine(const std::string& arg) {
#ifdef _WIN32
  return arg;
#else
  return platform::Utf8ToCp1251(arg);
#endif
}
