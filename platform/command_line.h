// A Windows command line taken apart: what follows the program's own name, and its words.
#pragma once

#include <string>
#include <vector>

namespace platform {

// The command line after the program's own name (quoted or not), from the blank after it.
std::string CommandTail(const std::string& line);

// Splits a command line tail: blanks separate, quotes group and are removed.
std::vector<std::string> SplitCommandLine(const std::string& tail);

}  // namespace platform
