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
// Set once the run has ended and removed what it was writing.
HANDLE run_finished = nullptr;
// The thread of the window that hears the session's end, while there is one.
HANDLE session_watch = nullptr;

void RestoreEcho() {
  if (echo_changed != 0) SetConsoleMode(input, saved_mode);
}

// A stop: the run ends at its next block of data, entry or question. While an answer is awaited
// nothing is being written, and the program ends at once. When the system ends the program as
// soon as it is told the stop was taken (`ending`), that is told only once the run has removed
// what it was writing (Windows allows some seconds for it).
void Stop(bool ending) {
  interrupted = SIGINT;
  if (answer_awaited != 0) {
    RestoreEcho();
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), kInterrupted, sizeof kInterrupted - 1, &written,
              nullptr);
    ExitProcess(static_cast<UINT>(InterruptedExitCode()));
  }
  if (ending && run_finished != nullptr) WaitForSingleObject(run_finished, kCleanUpWait);
}

BOOL WINAPI OnConsoleControl(DWORD event) {
  return HandleConsoleEvent(event) ? TRUE : FALSE;
}

// A program that has loaded the window library (here through the shell's, for the command line)
// is not told of a logoff or a shutdown by the console's events: Windows tells its windows. A
// hidden window of its own, on a thread of its own, hears it. Only a program in a console window
// makes one: that is the user's session, and a window would start a desktop's programs where
// there was none.
LRESULT CALLBACK OnSessionMessage(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_QUERYENDSESSION) return TRUE;
  if (message == WM_ENDSESSION) {
    if (w != 0) Stop(true);
    return 0;
  }
  return DefWindowProcW(window, message, w, l);
}

DWORD WINAPI WatchSessionEnd(void*) {
  WNDCLASSW type{};
  type.lpfnWndProc = OnSessionMessage;
  type.hInstance = GetModuleHandleW(nullptr);
  type.lpszClassName = L"unzipper: the session's end";
  // Without a desktop to make windows on, only the console's events are heard.
  HWND window = nullptr;
  if (RegisterClassW(&type) != 0) {
    window = CreateWindowExW(0, type.lpszClassName, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                             type.hInstance, nullptr);
  }
  if (window == nullptr) return 0;
  // Until the run has finished, and then the window goes before the program ends: a thread
  // cut off in the midst of its window's work leaves the system (Wine at least) complaining.
  while (MsgWaitForMultipleObjects(1, &run_finished, FALSE, INFINITE, QS_ALLINPUT) ==
         WAIT_OBJECT_0 + 1) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }
  DestroyWindow(window);
  return 0;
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

#ifdef _WIN32
bool HandleConsoleEvent(unsigned long event) {
  const bool ending =
      event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT;
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && !ending) return false;
  Stop(ending);
  return true;
}
#endif

void CatchInterrupt() {
  interrupted = 0;
#ifdef _WIN32
  if (run_finished == nullptr) {
    run_finished = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    SetConsoleCtrlHandler(OnConsoleControl, TRUE);
    if (GetConsoleWindow() != nullptr) {
      session_watch = CreateThread(nullptr, 0, WatchSessionEnd, nullptr, 0, nullptr);
    }
  }
  ResetEvent(run_finished);
#else
  // Without SA_RESTART: a read in progress returns at once. Ctrl-C, a stop (kill, timeout, a
  // service manager) and a closed terminal all end the run the same way.
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
#endif
}

void RunFinished() {
#ifdef _WIN32
  if (run_finished != nullptr) SetEvent(run_finished);
  if (session_watch != nullptr) {
    WaitForSingleObject(session_watch, 1000);
    CloseHandle(session_watch);
    session_watch = nullptr;
  }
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
