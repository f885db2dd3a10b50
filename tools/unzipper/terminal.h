// What differs between systems in unzipper's dealings with the terminal: whether a stream is
// one, typing without echo, and being stopped. Ctrl-C (and Ctrl+Break, SIGTERM, SIGHUP, the
// console window closed, a logoff or a shutdown) stops the run at the next block of data, entry
// or question; the reader removes the entry it was writing, and unzipper exits with 128 + the
// signal's number (130 for Ctrl-C).
#pragma once

#include <cstdio>

bool IsTerminal(FILE* stream);

struct Interrupted {};

// From now on Ctrl-C and the other stops mark the run as interrupted.
void CatchInterrupt();
// The run has ended and left nothing behind. A stop after which the system ends the program
// at once (the console closed, a logoff, a shutdown) waits for this.
void RunFinished();
// 128 + the number of the signal that stopped the run: 130 (SIGINT), 143 (SIGTERM), 129 (SIGHUP).
int InterruptedExitCode();
// Throws Interrupted once Ctrl-C was pressed.
void StopIfInterrupted();

#ifdef _WIN32
// What the console's control handler does with `event` (CTRL_C_EVENT ...), as Windows calls it
// on a thread of its own; true when the event is one of the stops.
bool HandleConsoleEvent(unsigned long event);
#endif

// While it lives, unzipper waits for an answer typed on standard input, not echoed when
// `hidden` (on a terminal). Nothing is being written then, so Ctrl-C ends the program at once
// (the echo put back).
class AwaitingAnswer {
 public:
  explicit AwaitingAnswer(bool hidden);
  ~AwaitingAnswer();
  AwaitingAnswer(const AwaitingAnswer&) = delete;
  AwaitingAnswer& operator=(const AwaitingAnswer&) = delete;
};
