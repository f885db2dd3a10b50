// rmvlogex: removes an installation by its uninstall log.
//
//   rmvlogex.exe "C:\Program Files\QV4\UNINST\rirovero1_0.log"      asks, removes, reports
//   rmvlogex.exe /S "C:\Program Files\QV4\UNINST\rirovero1_0.log"   removes without a window
//   rmvlogex.exe /S /LOG=C:\removal.log "C:\...\rirovero1_0.log"      and logs what it did
//
// When everything is removed, the installation's entry in the list of installed programs
// goes too.
#pragma once

#include <string>
#include <vector>

constexpr int kUninstallComplete = 0;
constexpr int kUninstallIncomplete = 1;
constexpr int kUninstallLogUnreadable = 2;  // or its record
constexpr int kUninstallDeclined = 3;
constexpr int kUninstallBusy = 3;  // another installation or removal is running

// `args` are the arguments after the program name, quotes already removed: the switches
// (/S, /LOG=file; letters in any case) and the log's path.
int RunUninstaller(const std::vector<std::string>& args);
