// Linux has no Windows shell: links cannot be made and nothing is started.
#include "platform/shell.h"

namespace platform {

namespace {

class NoShell : public Shell {
 public:
  bool SaveLink(const std::string&, const std::string&, const std::string&,
                const std::string&) override {
    return false;
  }
  bool Execute(const std::string&, const std::string&, const std::string&, int) override {
    return false;
  }
};

}  // namespace

Shell& NativeShell() {
  static NoShell shell;
  return shell;
}

}  // namespace platform
