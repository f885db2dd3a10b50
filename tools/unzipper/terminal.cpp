#include "tools/unzipper/terminal.h"

#include <csignal>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <termios.h>
#include <unistd.h>
#endif

namespace {

constexpr int kExitInterrupted = 130;
constexpr char kInterrupted[] = "\nunzipper: interrupted\n";

volatile std::sig_atomic_t interrupted = 0;
volatile std::sig_atomic_t answer_awaited = 0;

#ifdef _WIN32
HANDLE input = nullptr;
DWORD saved_mode = 0;
volatile LONG echo_changed = 0;

void RestoreEcho() {
  if (echo_changed != 0) SetConsoleMode(input, saved_mode);
}

BOOL WINAPI OnConsoleControl(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  interrupted = 1;
  if (answer_awaited != 0) {
    RestoreEcho();
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), kInterrupted, sizeof kInterrupted - 1, &written,
              nullptr);
    ExitProcess(kExitInterrupted);
  }
  return TRUE;
}

void EchoOff() {
  input = GetStdHandle(STD_INPUT_HANDLE);
  if (GetConsoleMode(input, &saved_mode) == 0) return;
  echo_changed = SetConsoleMode(input, saved_mode & ~static_cast<DWORD>(ENABLE_ECHO_INPUT));
}
#else
termios saved_mode{};
volatile std::sig_atomic_t echo_changed = 0;

void RestoreEcho() {
  if (echo_changed != 0) tcsetattr(STDIN_FILENO, TCSANOW, &saved_mode);
}

void OnInterrupt(int) {
  interrupted = 1;
  if (answer_awaited != 0) {
    RestoreEcho();
    const ssize_t written = write(STDERR_FILENO, kInterrupted, sizeof kInterrupted - 1);
    (void)written;
    _exit(kExitInterrupted);
  }
}

void EchoOff() {
  if (tcgetattr(STDIN_FILENO, &saved_mode) != 0) return;
  termios quiet = saved_mode;
  quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  quiet.c_lflag |= ECHONL;
  echo_changed = tcsetattr(STDIN_FILENO, TCSANOW, &quiet) == 0 ? 1 : 0;
}
#endif

}  // namespace

bool IsTerminal(FILE* stream) {
#ifdef _WIN32
  // A console, not merely a character device (NUL is one too).
  DWORD mode = 0;
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
  return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
#else
  return isatty(fileno(stream)) != 0;
#endif
}

void CatchInterrupt() {
#ifdef _WIN32
  SetConsoleCtrlHandler(OnConsoleControl, TRUE);
#else
  // Without SA_RESTART: a read in progress returns at once.
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
#endif
}

void StopIfInterrupted() {
  if (interrupted != 0) throw Interrupted{};
}

AwaitingAnswer::AwaitingAnswer(bool hidden) {
  if (hidden && IsTerminal(stdin)) EchoOff();
  answer_awaited = 1;
  if (interrupted != 0) {  // pressed before the wait began
    answer_awaited = 0;
    RestoreEcho();
    echo_changed = 0;
    throw Interrupted{};
  }
}

AwaitingAnswer::~AwaitingAnswer() {
  answer_awaited = 0;
  RestoreEcho();
  echo_changed = 0;
}
