#include "tools/unzipper/terminal.h"

#include <csignal>
#include <initializer_list>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <termios.h>
#include <unistd.h>
#endif

namespace {

constexpr char kInterrupted[] = "\nunzipper: interrupted\n";

// The signal that stopped the run (SIGINT for Ctrl-C and the console's events), or 0.
volatile std::sig_atomic_t interrupted = 0;
volatile std::sig_atomic_t answer_awaited = 0;

#ifdef _WIN32
constexpr DWORD kCleanUpWait = 10000;  // ms; Windows ends the process sooner
HANDLE input = nullptr;
DWORD saved_mode = 0;
volatile LONG echo_changed = 0;

void RestoreEcho() {
  if (echo_changed != 0) SetConsoleMode(input, saved_mode);
}

// Ctrl-C and Ctrl+Break, and the console's window closed, the user logging off and the
// system shutting down. After the last three Windows ends the process as soon as the handler
// returns: it waits instead, while the run removes what it was writing and exits (Windows
// allows some seconds for that).
BOOL WINAPI OnConsoleControl(DWORD event) {
  const bool ending =
      event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT;
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && !ending) return FALSE;
  interrupted = SIGINT;
  if (answer_awaited != 0) {
    RestoreEcho();
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), kInterrupted, sizeof kInterrupted - 1, &written,
              nullptr);
    ExitProcess(static_cast<UINT>(InterruptedExitCode()));
  }
  if (ending) Sleep(kCleanUpWait);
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

void OnInterrupt(int signal) {
  interrupted = signal;
  if (answer_awaited != 0) {
    RestoreEcho();
    const ssize_t written = write(STDERR_FILENO, kInterrupted, sizeof kInterrupted - 1);
    (void)written;
    _exit(InterruptedExitCode());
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
  // Without SA_RESTART: a read in progress returns at once. Ctrl-C, a stop (kill, timeout, a
  // service manager) and a closed terminal all end the run the same way.
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
#endif
}

int InterruptedExitCode() {
  return 128 + (interrupted != 0 ? static_cast<int>(interrupted) : SIGINT);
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
