// unzipper's whole run on its arguments (those after the program's name), with the exit status
// it ends with:
// 0 every selected entry good; 1 some entries had problems, or no entry matched; 2 the archive
// could not be read; 3 wrong usage; 128 + the signal when stopped (130 Ctrl-C).
#pragma once

#include <string>
#include <vector>

#include "tools/unzipper/console.h"

int RunUnzipper(const std::vector<std::string>& args, Console& console);
