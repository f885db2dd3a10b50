// The Windows shell as the install run uses it: shell links (.lnk files) made through the
// shell link object, and ShellExecuteEx for starting a program or document.
#pragma once

#include <string>

namespace platform {

// Show commands (SW_*) as ShowWindow takes them.
constexpr int kSwHide = 0;
constexpr int kSwShowMinimized = 2;
constexpr int kSwShowMaximized = 3;
constexpr int kSwShow = 5;
constexpr int kSwShowMinNoActive = 7;

class Shell {
 public:
  virtual ~Shell() = default;
  // Creates or overwrites `link_file` pointing at `target` with the given arguments and
  // working directory; description, icon, hot key and show command keep the shell's
  // defaults. False when any step of the shell link object fails.
  virtual bool SaveLink(const std::string& target, const std::string& arguments,
                        const std::string& working_dir, const std::string& link_file) = 0;
  // ShellExecuteEx with the default verb and no owner window; true when it started.
  virtual bool Execute(const std::string& file, const std::string& params, const std::string& dir,
                       int show_command) = 0;
};

// The shell in force: the real one unless a test installed another.
Shell& SystemShell();
// Installs `shell` (not owned); nullptr returns to the real shell.
void SetShell(Shell* shell);
Shell& NativeShell();

}  // namespace platform
