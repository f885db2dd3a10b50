// The console of a command-line program: its arguments, what it prints and what the user
// types, all in UTF-8 inside the program.
//
// Windows: text written to a console window goes through the wide console functions, so it
// shows right whatever the console's code page; written to a file or a pipe it is UTF-8
// bytes. The arguments come from the wide command line. Elsewhere the terminal speaks UTF-8
// and the streams are the standard ones.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace platform {

// The arguments after the program's name.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

std::ostream& ConsoleOut();
std::ostream& ConsoleErr();

// One line typed on standard input, without its line end; nullopt at the end of input.
std::optional<std::string> ConsoleReadLine();

}  // namespace platform
