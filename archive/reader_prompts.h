// What the zip reader asks of the person in front of it and what it tells them. The caller
// answers with its windows, a terminal or a script. This base answers as if nobody were there:
// every choice is cancelled, every question answered no, notices go nowhere.
#pragma once

#include <optional>
#include <string>

struct ArchiveChoice {
  std::string title;
  std::string filter;  // "Name|*.ext|Name|*.ext"
  std::string initial_dir;
};

class ReaderPrompts {
 public:
  virtual ~ReaderPrompts() = default;

  // A ZipName ending in "?": the archive the user picks; nullopt when cancelled.
  virtual std::optional<std::string> ChooseArchive(const ArchiveChoice& /*choice*/) {
    return std::nullopt;
  }
  // A DestDir of "?": the directory the user picks, starting at `start`.
  virtual std::optional<std::string> ChooseDestination(const std::string& /*start*/) {
    return std::nullopt;
  }
  // A Yes/No question: may the existing file be replaced?
  virtual bool ConfirmReplace(const std::string& /*caption*/, const std::string& /*question*/) {
    return false;
  }
  // An OK/Cancel request to insert the next disk of a set; false gives up the set.
  virtual bool ConfirmDiskInserted(const std::string& /*request*/) { return false; }
  // A notice with an OK button (a decoder out of memory).
  virtual void Alert(const std::string& /*caption*/, const std::string& /*text*/) {}
  // The reader is searching a damaged archive: an hourglass while it lasts.
  virtual void ShowBusy(bool /*busy*/) {}
  // Long reads give the caller's pending work (a window's messages) a turn now and then.
  virtual void ProcessMessages() {}
};
