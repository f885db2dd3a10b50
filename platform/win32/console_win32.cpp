// The console on Windows: the wide console functions for a console window, UTF-8 bytes for
// a file or a pipe.
#include <windows.h>
// windows.h first.
#include <shellapi.h>

#include <iostream>
#include <streambuf>

#include "platform/console.h"
#include "platform/text.h"
#include "platform/win32/wide.h"

namespace platform {

namespace {

// A handle counts as a console window when GetConsoleMode succeeds on it; a file or pipe makes the
// call fail.
bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return GetConsoleMode(handle, &mode) != 0;
}

// Collects UTF-8 bytes and hands over whole characters when flushed or full.
class ConsoleBuffer : public std::streambuf {
 public:
  // The whole 4096-byte array is the put area; nothing reaches the handle until it fills or is
  // synced.
  explicit ConsoleBuffer(DWORD which) : which_(which) { setp(buffer_, buffer_ + sizeof buffer_); }
  ~ConsoleBuffer() override { Drain(); }
  ConsoleBuffer(const ConsoleBuffer&) = delete;
  ConsoleBuffer& operator=(const ConsoleBuffer&) = delete;

 protected:
  // Called when the put area is full. Drain leaves at most three unfinished bytes behind, so the
  // new character always has room.
  int_type overflow(int_type c) override {
    if (!Drain()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }

  int sync() override { return Drain() ? 0 : -1; }

 private:
  // Writes what is buffered except an unfinished UTF-8 sequence at its end.
  bool Drain() {
    // Example: pending ends in E2 82, two of three bytes of a character. back=1 sees continuation
    // 82; back=2 sees lead E2 needing 3 > 2, so whole = size-2 and those two bytes wait. A
    // complete four-byte sequence leaves all three last bytes as continuations, so the loop ends
    // without break and everything is written.
    const std::string_view pending(pbase(), static_cast<size_t>(pptr() - pbase()));
    size_t whole = pending.size();
    for (size_t back = 1; back <= 3 && back <= pending.size(); ++back) {
      const auto b = static_cast<unsigned char>(pending[pending.size() - back]);
      if ((b & 0xC0) == 0x80) continue;
      const size_t needed = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
      if (needed > back) whole = pending.size() - back;
      break;
    }
    const bool ok = Write(pending.substr(0, whole));
    const std::string rest(pending.substr(whole));
    // The put area is reset and the unfinished tail is copied to its start, so the split character
    // is completed by later output.
    setp(buffer_, buffer_ + sizeof buffer_);
    std::copy(rest.begin(), rest.end(), pbase());
    pbump(static_cast<int>(rest.size()));
    return ok;
  }

  bool Write(std::string_view utf8) const {
    if (utf8.empty()) return true;
    // The standard handle is looked up on every write, so a handle replaced with SetStdHandle is
    // followed.
    HANDLE handle = GetStdHandle(which_);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return false;
    DWORD done = 0;
    // Console windows get UTF-16 through WriteConsoleW. Files and pipes get the UTF-8 bytes
    // unchanged, and a short WriteFile counts as failure.
    if (IsConsole(handle)) {
      const std::wstring text = win32::Wide(utf8);
      return WriteConsoleW(handle, text.data(), static_cast<DWORD>(text.size()), &done, nullptr) !=
             0;
    }
    return WriteFile(handle, utf8.data(), static_cast<DWORD>(utf8.size()), &done, nullptr) != 0 &&
           done == utf8.size();
  }

  DWORD which_;
  char buffer_[4096];
};

}  // namespace

// The arguments come from the wide command line instead of argv, so characters outside the ANSI
// code page survive. Index 0, the program, is skipped. The array from CommandLineToArgvW must be
// freed with LocalFree.
std::vector<std::string> CommandLineArguments(int, char**) {
  std::vector<std::string> args;
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return args;
  for (int i = 1; i < count; ++i) args.push_back(win32::Narrow(wide[i]));
  LocalFree(wide);
  return args;
}

std::ostream& ConsoleOut() {
  // Built on first call; the buffer's destructor drains what is left at exit.
  static ConsoleBuffer buffer(STD_OUTPUT_HANDLE);
  static std::ostream stream(&buffer);
  return stream;
}

std::ostream& ConsoleErr() {
  static ConsoleBuffer buffer(STD_ERROR_HANDLE);
  static std::ostream stream(&buffer);
  // Unbuffered, as the standard error stream.
  static const bool unbuffered = (stream.setf(std::ios::unitbuf), true);
  (void)unbuffered;
  return stream;
}

std::optional<std::string> ConsoleReadLine() {
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  if (!IsConsole(input)) {
    std::string line;
    if (!std::getline(std::cin, line)) return std::nullopt;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
  }
  std::wstring line;
  wchar_t c = 0;
  DWORD read = 0;
  // Reads one UTF-16 unit at a time until '\n' and drops the '\r' of the Enter key, so "ab" then
  // Enter gives "ab".
  while (ReadConsoleW(input, &c, 1, &read, nullptr) && read == 1 && c != L'\n') {
    if (c != L'\r') line += c;
  }
  // An empty line ended by Enter had read == 1 and returns "". Only a read that yields nothing,
  // with nothing collected, means end of input.
  if (line.empty() && read == 0) return std::nullopt;
  return win32::Narrow(line);
}

}  // namespace platform
