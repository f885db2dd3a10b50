// Everything unzipper shows and reads goes through here: standard output and error, the
// progress line, and the answers typed on standard input. Text comes in the program's own
// form (UTF-8, stored paths "\" separated) and leaves in the console's.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

class Console {
 public:
  Console();

  bool InputIsTerminal() const { return input_is_terminal_; }
  // Progress is drawn only on a terminal, and only when asked for.
  void EnableProgress(bool enabled) { progress_enabled_ = enabled && error_is_terminal_; }

  // A line on standard output.
  void Out(const std::string& line);
  // Raw bytes on standard output (an entry's data).
  void OutBytes(const void* data, size_t n);
  // A line on standard error.
  void Error(const std::string& line);
  // The progress line: redrawn in place, cleared before anything else is written.
  void Progress(const std::string& text);
  void ClearProgress();

  // Writes the question on standard error and reads one line of answer; nullopt when the
  // input ended (or was interrupted). A hidden answer is not echoed on a terminal.
  std::optional<std::string> Ask(const std::string& question, bool hidden = false);

 private:
  bool input_is_terminal_;
  bool error_is_terminal_;
  bool progress_enabled_ = false;
  size_t progress_width_ = 0;  // characters of the progress line now shown
};

// A stored path ("\" separated) as this system writes paths, its control characters escaped.
std::string ShownPath(const std::string& stored_path);
// Text from an archive, such as its comment, with its control characters escaped but for the
// line ends and tabs: an archive cannot clear the screen or write over a line of the output.
std::string ShownText(const std::string& text);
