// Where Program Files is when the registry does not say.
#include "platform/file_system.h"
#include "shell/main_window.h"

// A dir that is already set is kept. Otherwise each drive from C to Z tries the x86 folder before
// the plain one, and the first one found is stored without a trailing backslash. If none is found,
// dir stays empty.
void FindProgramFilesDir(std::string& dir) {
  if (!dir.empty()) return;
  for (char drive = 'C'; drive <= 'Z'; ++drive) {
    const std::string root = std::string(1, drive) + ":";
    if (platform::Files().DirExists(root + "\\Program Files (x86)\\")) {
      dir = root + "\\Program Files (x86)";
      return;
    }
    if (platform::Files().DirExists(root + "\\Program Files\\")) {
      dir = root + "\\Program Files";
      return;
    }
  }
}
