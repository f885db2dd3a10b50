// rmvlogex: removes an installation by its uninstall log.
//
//   rmvlogex.exe "C:\Program Files\QV4\UNINST\rirovero1_0.log"      asks, removes, reports
//   rmvlogex.exe /S "C:\Program Files\QV4\UNINST\rirovero1_0.log"   removes without a window
#pragma once

#include <string>
#include <vector>

constexpr int kUninstallComplete = 0;
constexpr int kUninstallIncomplete = 1;
constexpr int kUninstallLogUnreadable = 2;  // or its record
constexpr int kUninstallDeclined = 3;

// `args` are the arguments after the program name, quotes already removed.
int RunUninstaller(const std::vector<std::string>& args);

// Splits a Windows command line tail: blanks separate, quotes group and are removed.
std::vector<std::string> SplitCommandLine(const std::string& tail);
