// The installer from its command line to its exit status (InstallOutcome): the list of
// switches, a wrong switch, the installation without any window (/S), or the main window.
#pragma once

#include <functional>
#include <string>

// `command_tail` is the command line after the program's own name; `use_windows` puts the
// form layer and the dialogs on real windows, and is not called for a run without windows.
int RunInstaller(const std::string& command_tail, const std::function<void()>& use_windows);
