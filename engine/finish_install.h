// Starting the follow-up program of a problem-free installation.
#pragma once

#include <string>

// Starts a program or document through the shell; `window_state` 0 shows its window normally,
// 1 maximised, 2 minimised, 3 minimised without activating it, anything else hidden. True when
// the shell took it.
bool RunProgram(const std::string& file_name, const std::string& params, const std::string& dir,
                int window_state);
