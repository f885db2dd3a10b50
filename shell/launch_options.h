// The installer's command line, for installing from a deployment script:
//
//   RIrovERO.exe /S /LANG=ru /LOG=C:\inst.log /D=C:\Program Files\QV4
//
// Switches begin with "/" or "-" and ignore letter case. The paths of /D= and /LOG= may be
// quoted whole ("/D=C:\Program Files\QV4", as tools quote an argument) or after the "="
// (/D="C:\Program Files\QV4"), or not at all: then the path runs on, blanks included, to
// the next word that begins with "/" or "-".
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
