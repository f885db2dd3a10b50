// How an install run ended, and so the program's exit status for unattended use: an
// installation without or with problems, the abort path, no installation at all (the user
// left without installing, or the payload is missing), or a run that could not put back
// everything an earlier or this run had changed.
#pragma once

enum class InstallOutcome : int {
  Installed = 0,
  InstalledWithProblems = 1,
  Aborted = 2,
  NotInstalled = 3,
  NotPutBack = 4,
};
