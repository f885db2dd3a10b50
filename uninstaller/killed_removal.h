// A removal that was killed is finished by whoever comes next: rmvlogex run again, or the
// installer started again, which must not install over an add-on half removed.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "uninstaller/removal.h"

// The shell's folders for shortcuts (the Start Menu, its Programs and the desktop, the user's
// and everyone's): only shortcuts inside them are removed, and never they.
std::vector<std::string> ShortcutFolders();

// Finishes, as rmvlogex would without asking, the removal whose journal a killed run left
// beside the log at `log_path` (canonical), and takes the installation off the list of
// installed programs once nothing of it is left. nullopt when there is no such journal. The
// journal is gone afterwards unless the result names it among what was not deleted.
std::optional<RemovalResult> FinishKilledRemoval(const std::string& log_path);
