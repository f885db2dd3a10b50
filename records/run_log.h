// The /LOG file of the installer and the uninstaller: a UTF-8 text log of one run, written
// line by line as things happen ("2026-12-13 16:45:01 placed: C:\QV4\a.txt", CR LF), so that
// a run cut short leaves what it did. The installer's holds the start, the options, each file
// placed, kept aside, refused or not updated (engine/install_event_log.h), the shortcuts, the
// messages, the report and the exit status.
#pragma once

#include <memory>
#include <string>

class TFileStream;

class RunLog {
 public:
  // An empty path gives a log that writes nothing; so does a file that cannot be created.
  explicit RunLog(const std::string& path);
  ~RunLog();
  RunLog(const RunLog&) = delete;
  RunLog& operator=(const RunLog&) = delete;

  // One entry in the program's own text (UTF-8); a text of several lines stays together.
  void Line(const std::string& text);
  // The last line: "exit status N".
  void ExitStatus(int status);

 private:
  std::unique_ptr<TFileStream> file_;
};
