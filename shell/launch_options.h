// The installer's command line, for installing from a deployment script:
//
//   RIrovERO.exe /S /LANG=ru /LOG=C:\inst.log /D=C:\Program Files\QV4
//
// Switches begin with "/" or "-" and ignore letter case. /D= takes the rest of the line, so
// a target with blanks needs no quotes.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct LaunchOptions {
  bool silent = false;                     // /S: no window, no question
  std::optional<std::string> install_dir;  // /D=
  std::string language;                    // /LANG=ru or /LANG=en; empty: the system's rule
  std::string log_file;                    // /LOG=
  bool help = false;                       // /? or /H
  bool current_user = false;               // /CURRENTUSER: shortcuts for this account only
  std::vector<std::string> unknown;        // words that are no switch of ours, as written
  bool operator==(const LaunchOptions&) const = default;
};

// `tail` is the command line after the program's own name.
LaunchOptions ParseLaunchOptions(const std::string& tail);

// The list of switches; and the message about the words of `options.unknown`, followed by
// that list. In the interface language `language` ("ru" or "en").
std::string SwitchesText(const std::string& language);
std::string UnknownSwitchText(const LaunchOptions& options, const std::string& language);
