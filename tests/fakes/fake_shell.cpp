/*
 * Records what the program asks of the shell: a saved link becomes a small text file written
 * through the installed file system and is then recorded, and each launch is recorded and answered
 * with launch_succeeds.
 */
#include "tests/fakes/fake_shell.h"

#include "platform/exceptions.h"
#include "platform/file_system.h"

namespace fakes {

FakeShell::FakeShell() {
  platform::SetShell(this);
}

FakeShell::~FakeShell() {
  platform::SetShell(nullptr);
}

bool FakeShell::SaveLink(const std::string& target, const std::string& arguments,
                         const std::string& working_dir, const std::string& link_file) {
  // A listed link file fails before anything is opened, so no file appears on the disk.
  if (refused_links.count(link_file) != 0) return false;
  const std::string content = "LINK " + target + " " + arguments;
  try {
    auto out = platform::Files().Open(link_file, platform::FileMode::Create);
    out->Write(content.data(), static_cast<int32_t>(content.size()));
  } catch (const EStreamError&) {
    // An EStreamError from opening or writing counts as a failed save, and the link is recorded
    // only after the write got through.
    return false;
  }
  links.push_back({target, arguments, working_dir, link_file});
  return true;
}

bool FakeShell::Execute(const std::string& file, const std::string& params, const std::string& dir,
                        int show_command) {
  launches.push_back({file, params, dir, show_command});
  return launch_succeeds;
}

}  // namespace fakes
