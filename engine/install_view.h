// What an install run shows and asks while it works. The install window answers with its
// status line, progress bar and message boxes; the tests answer with a script.
#pragma once

#include <string>

#include "archive/reader_prompts.h"

// What became of one item of the run, for a log of it.
enum class InstallEvent {
  FilePlaced,
  FileKeptAside,  // an existing file moved aside to be replaced; it goes back on removal
  FileLeftAsIs,   // a protected file, or a system file the payload's copy is not newer than
  FileRefused,    // an entry the reader dropped or whose name is unsafe
  FileNotUpdated,
  FileNotCreated,
  ShortcutCreated,
  ShortcutNotCreated,
  GroupNotCreated,
  ProgramListed,     // the entry in the system's list of installed programs (its key)
  ProgramNotListed,  // that entry could not be written
};

class InstallView {
 public:
  virtual ~InstallView() = default;

  // The status line.
  virtual void ShowStatus(const std::string& text) = 0;
  // The progress bar runs from 0 to `total` steps; `done` of them are done.
  virtual void SetProgressSteps(int total) = 0;
  virtual void ShowProgress(int done) = 0;
  // Gives the window's pending messages a turn, so that it repaints between long steps.
  virtual void KeepResponsive() = 0;
  // An existing file cannot be replaced: true to try again ("Repeat"), false to go on
  // without it ("Next").
  virtual bool AskRetry(const std::string& question) = 0;
  // The run has ended one way or the other: the progress goes away.
  virtual void CloseProgress() = 0;
  // The run cannot go on; shown before it is undone.
  virtual void ShowError(const std::string& text) = 0;
  // The completion report.
  virtual void ShowReport(const std::string& text) = 0;
  // One item's outcome (a path, or the key of the list entry); a view without a log
  // ignores it.
  virtual void Record(InstallEvent /*event*/, const std::string& /*subject*/) {}
  // Where the zip reader's own questions and notices go (its busy cursor, message pumping).
  virtual ReaderPrompts& Prompts() = 0;
};
