/*
 * Answers the reader's overwrite and bad-password events by asking on the console. Each handler
 * keeps state across calls, so one object serves a whole run: an overwrite answer can stand for
 * later files, and typed passwords are tried first on later entries.
 */
#include "tools/unzipper/questions.h"

#include <algorithm>

#include "archive/stored_path.h"
#include "platform/file_system.h"
#include "tools/unzipper/terminal.h"

namespace {

bool Contains(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

void OverwriteQuestion::operator()(TUnZipper*, bool& overwrite, int, std::string& path) {
  // Loops until this file is settled; a standing choice set below takes effect on the next pass.
  for (;;) {
    if (standing_ != Standing::Ask) {
      overwrite = standing_ == Standing::All;
      return;
    }
    auto answer =
        console_.Ask("replace " + ShownPath(path) + "? [y]es, [n]o, [A]ll, [N]one, [r]ename: ");
    StopIfInterrupted();
    if (answer && (*answer == "r" || *answer == "rename")) {
      answer = console_.Ask("new name: ");
      StopIfInterrupted();
      if (!answer) {
        // The input ended: treated below as no answer.
      } else if (answer->empty() || answer->find_first_of("\\/") != std::string::npos ||
                 RefusedStoredPath(*answer)) {
        console_.Error("a name of a file in the same folder, please");
        continue;
      } else {
        // Keeps the folder up to the last backslash, so "d\a.txt" renamed "b.txt" becomes
        // "d\b.txt"; with no backslash, npos + 1 wraps to 0 and only the new name remains.
        path = path.substr(0, path.find_last_of('\\') + 1) + *answer;
        // A name that is taken too is asked about in its turn.
        if (platform::Files().Attributes(path)) continue;
        overwrite = true;
        return;
      }
    }
    if (!answer) {
      console_.Error("no answer: existing files are kept");
      standing_ = Standing::None;
    } else if (*answer == "y" || *answer == "Y" || *answer == "yes") {
      overwrite = true;
      return;
    } else if (*answer == "n" || *answer == "no") {
      overwrite = false;
      return;
    } else if (*answer == "A" || *answer == "a" || *answer == "all") {
      standing_ = Standing::All;
    } else if (*answer == "N" || *answer == "none") {
      standing_ = Standing::None;
    }
  }
}

void PasswordQuestion::operator()(TUnZipper* zip, int index, std::string& new_password) {
  // A new entry starts fresh, since tried_ holds only the passwords tried on this one.
  if (index != entry_) {
    entry_ = index;
    tried_.clear();
    asked_ = false;
  }
  // The password that just failed is recorded, so neither the given list nor a repeated answer
  // offers it again.
  tried_.push_back(zip->Password);
  for (const std::string& password : given_) {
    if (!Contains(tried_, password)) {
      new_password = password;
      return;
    }
  }
  if (gave_up_) return;
  const std::string name = ShownPath(zip->Entry(index).StoredPath());
  for (;;) {
    const auto answer = console_.Ask(
        (asked_ ? "wrong password; password for " : "password for ") + name + ": ", true);
    asked_ = true;
    StopIfInterrupted();
    if (!answer) {
      gave_up_ = true;
      return;
    }
    // Returns with new_password untouched.
    if (answer->empty()) return;
    if (!Contains(tried_, *answer)) {
      new_password = *answer;
      given_.push_back(*answer);
      return;
    }
  }
}
