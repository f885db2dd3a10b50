#include "tools/unzipper/console.h"

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>

#include "platform/console.h"
#include "tools/unzipper/terminal.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

// Text goes through the console streams: on Windows a console window shows it in its own
// characters, and a file or a pipe gets UTF-8.
void Write(FILE* f, const std::string& text) {
  std::fflush(f);  // an entry's bytes written before go first
  std::ostream& out = f == stdout ? platform::ConsoleOut() : platform::ConsoleErr();
  // Ctrl-C interrupts a write in progress (no restart, so that a question's read ends at once)
  // and leaves the stream failed: every later text would be lost, "interrupted" too.
  for (int tries = 0; tries < 3; ++tries) {
    out << text << std::flush;
    if (out) return;
    out.clear();
    std::clearerr(f);
  }
}

}  // namespace

Console::Console()
    : input_is_terminal_(IsTerminal(stdin)), error_is_terminal_(IsTerminal(stderr)) {}

void Console::Out(const std::string& line) {
  ClearProgress();
  Write(stdout, line + "\n");
  std::fflush(stdout);
}

void Console::OutBytes(const void* data, size_t n) {
#ifdef _WIN32
  // An entry's bytes leave as they are, without "\r" added before each "\n".
  static const bool binary = _setmode(_fileno(stdout), _O_BINARY) != -1;
  (void)binary;
#endif
  std::fwrite(data, 1, n, stdout);
}

void Console::Error(const std::string& line) {
  ClearProgress();
  std::fflush(stdout);
  Write(stderr, line + "\n");
}

void Console::Progress(const std::string& text) {
  if (!progress_enabled_) return;
  std::string shown = "\r";
  shown += text;
  const size_t width = shown.size() - 1;
  // Spaces wipe what is left of a longer earlier line.
  shown.append(progress_width_ > width ? progress_width_ - width : 0, ' ');
  Write(stderr, shown);
  std::fflush(stderr);
  progress_width_ = width;
}

void Console::ClearProgress() {
  if (progress_width_ == 0) return;
  std::string blank(progress_width_ + 2, ' ');
  blank.front() = '\r';
  blank.back() = '\r';
  Write(stderr, blank);
  std::fflush(stderr);
  progress_width_ = 0;
}

std::optional<std::string> Console::Ask(const std::string& question, bool hidden) {
  ClearProgress();
  std::fflush(stdout);
  std::string answer;
  bool answered = false;
  {
    // Echo goes off before the question shows, so that no answer typed after it is echoed.
    const AwaitingAnswer awaiting(hidden);
    Write(stderr, question);
    std::fflush(stderr);
    const auto line = platform::ConsoleReadLine();
    answered = line.has_value();
    if (answered) answer = *line;
#ifdef _WIN32
    if (hidden && input_is_terminal_) Write(stderr, "\n");  // not even Enter was echoed
#endif
  }
  if (!answered) {
    Write(stderr, "\n");
    return std::nullopt;
  }
  return answer;
}

namespace {

// C0 controls and DEL as a terminal's caret notation (ESC is ^[, CR is ^M, DEL is ^?); the C1
// controls (U+0080 to U+009F, which some terminals obey too) as \x80 to \x9f.
std::string Escaped(const std::string& text, bool keep_lines) {
  std::string shown;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    const bool kept = keep_lines && (c == '\n' || c == '\t');
    if (keep_lines && c == '\r' && next == '\n') continue;
    if ((c < 0x20 || c == 0x7F) && !kept) {
      shown += '^';
      shown += static_cast<char>(c ^ 0x40);
    } else if (c == 0xC2 && next >= 0x80 && next <= 0x9F) {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02x", next);
      shown += code;
      ++i;
    } else {
      shown += static_cast<char>(c);
    }
  }
  return shown;
}

}  // namespace

std::string ShownPath(const std::string& stored_path) {
  std::string path = stored_path;
#ifndef _WIN32
  std::replace(path.begin(), path.end(), '\\', '/');
#endif
  return Escaped(path, false);
}

std::string ShownText(const std::string& text) {
  return Escaped(text, true);
}
