// The questions unzipper asks while it extracts: handlers of the reader's overwrite and
// bad-password events.
#pragma once

#include <string>
#include <vector>

#include "archive/UnZipper.h"
#include "tools/unzipper/console.h"

// "replace PATH? [y]es, [n]o, [A]ll, [N]one, [r]ename". All and None stand for the rest of the
// run; rename asks for a new name in the same folder. No answer at all (the input ended) keeps
// every existing file.
class OverwriteQuestion {
 public:
  explicit OverwriteQuestion(Console& console) : console_(console) {}
  void operator()(TUnZipper* zip, bool& overwrite, int index, std::string& path);

 private:
  enum class Standing { Ask, All, None };
  Console& console_;
  Standing standing_ = Standing::Ask;
};

// The password of an entry whose password failed: first the passwords given for earlier
// entries, then the person at the terminal, asked again as long as the answers fail. An
// empty answer gives up this entry; no answer at all gives up asking.
class PasswordQuestion {
 public:
  explicit PasswordQuestion(Console& console) : console_(console) {}
  void operator()(TUnZipper* zip, int index, std::string& new_password);

 private:
  Console& console_;
  std::vector<std::string> given_;  // every password typed so far
  int entry_ = -1;                  // the entry that `tried_` belongs to
  std::vector<std::string> tried_;
  bool asked_ = false;  // the person was asked for this entry's password
  bool gave_up_ = false;
};
