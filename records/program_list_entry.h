// The installation's entry in the system's list of installed programs ("Programs and
// Features", "Apps"), from where it can be removed: a key under HKEY_LOCAL_MACHINE with the
// product's own name, written after an installation has finished and rewritten by the next
// one, removed by the uninstaller once it has removed everything.
#pragma once

#include <cstdint>
#include <string>

// Relative to HKEY_LOCAL_MACHINE.
constexpr char kProgramListKey[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\RIrovERO";

// The command line that runs `uninstaller` on the log at `log_path`, without a window
// when `quiet`.
std::string UninstallCommand(const std::string& uninstaller, const std::string& log_path,
                             bool quiet);

// What the entry says of an installation.
struct ProgramListEntry {
  std::string name;
  std::string version;
  std::string publisher;
  std::string install_dir;
  std::string uninstaller;  // as this program reaches it
  std::string log_path;
  uint64_t placed_bytes = 0;
};

// Writes every value of the entry. False when the registry refuses.
bool WriteProgramListEntry(const ProgramListEntry& entry);

// Removes the entry when it belongs to the installation whose log is at `log_path`: a later
// installation elsewhere may have taken it over. True when no entry of that installation
// is left.
bool RemoveProgramListEntry(const std::string& log_path);
