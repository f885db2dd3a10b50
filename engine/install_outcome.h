// How the program ended, as its exit status for unattended use: an installation without or
// with problems, the abort path, or no installation at all (the user left without
// installing, or the payload is missing).
#pragma once

enum class TInstallOutcome : int {
  Installed = 0,
  InstalledWithProblems = 1,
  Aborted = 2,
  NotInstalled = 3,
};

// Program-wide; NotInstalled until an install run ends one way or the other.
extern TInstallOutcome InstallOutcome;
