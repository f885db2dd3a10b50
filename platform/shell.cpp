/*
 * Hands out the shell a test installed, or otherwise the native shell.
 */
#include "platform/shell.h"

namespace platform {

namespace {
Shell* installed = nullptr;
}

Shell& SystemShell() {
  return installed != nullptr ? *installed : NativeShell();
}

void SetShell(Shell* shell) {
  installed = shell;
}

}  // namespace platform
