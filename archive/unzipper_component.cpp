// TUnZipper's life and its destination settings.
#include "archive/UnZipper.h"
#include "archive/decode_ahead.h"
#include "platform/file_system.h"

namespace {
// The fallback prompts object, used whenever none is given, so that prompts_ is not null after the
// constructor or SetPrompts.
ReaderPrompts nobody_there;
}  // namespace

TUnZipper::TUnZipper() : prompts_(&nobody_there) {
  // By default a request for the next disk goes to DefaultGetNextDisk; a caller may replace this
  // handler.
  OnGetNextDisk = [this](TUnZipper* sender, int next_disk, std::string& fname) {
    DefaultGetNextDisk(sender, next_disk, fname);
  };
}

TUnZipper::~TUnZipper() {
  ClearZip();
}

void TUnZipper::SetDestDir(const std::string& value) {
  std::string dir = value;
  if (value == "?") {
    const std::string start =
        platform::Files().DirExists(dest_dir_ + "\\") ? dest_dir_ : platform::Files().CurrentDir();
    const auto chosen = prompts_->ChooseDestination(start);
    // Canceling throws and leaves dest_dir_ as it was.
    if (!chosen) throw EUserCanceled("User canceled Set Desination Directory");
    dir = *chosen;
  }
  // Only one trailing backslash is removed: "C:\out\" becomes "C:\out".
  if (!dir.empty() && dir.back() == '\\') dir.pop_back();
  dest_dir_ = dir;
}

void TUnZipper::SetRootDir(const std::string& value) {
  root_dir_ = value.empty() || value.back() == '\\' ? value : value + "\\";
}

void TUnZipper::SetPrompts(ReaderPrompts* prompts) {
  prompts_ = prompts != nullptr ? prompts : &nobody_there;
}
