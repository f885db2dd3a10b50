// A path in the system directory as programs on both sides of WoW64 find it. Under WoW64
// the name C:\Windows\System32\x means SysWOW64\x to this 32-bit program and the native
// System32\x to 64-bit programs, the shell that opens shortcuts and runs the commands of
// file associations among them. A path handed to another program is therefore written as
// the folder where the file really is.
#pragma once

#include <string>

namespace platform {

struct Wow64Path {
  // The name every program finds the file by: SysWOW64's for what this program sees there,
  // the system directory's own name for what only the native folder holds.
  std::string shell_path;
  // The name by which this program reaches the same file (Sysnative for the native folder).
  std::string own_path;
};

// Both names stay `path` when this program does not run under WoW64, when `path` lies
// outside the system directory, and when neither folder holds anything at `path`.
Wow64Path LocateAcrossWow64(const std::string& path);

}  // namespace platform
