// The shell of the in-memory Windows: shell links become small files in the installed file
// system and are recorded with their fields; started programs are recorded.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/shell.h"

namespace fakes {

class FakeShell : public platform::Shell {
 public:
  struct Link {
    std::string target, arguments, working_dir, link_file;
  };
  struct Launch {
    std::string file, params, dir;
    int show_command;
  };

  FakeShell();
  ~FakeShell() override;
  FakeShell(const FakeShell&) = delete;
  FakeShell& operator=(const FakeShell&) = delete;

  // Saving fails like IPersistFile::Save: the file cannot be written (its folder is
  // missing, for example), or the link file is listed here.
  std::set<std::string> refused_links;
  bool launch_succeeds = true;

  std::vector<Link> links;
  std::vector<Launch> launches;

  bool SaveLink(const std::string& target, const std::string& arguments,
                const std::string& working_dir, const std::string& link_file) override;
  bool Execute(const std::string& file, const std::string& params, const std::string& dir,
               int show_command) override;
};

}  // namespace fakes
