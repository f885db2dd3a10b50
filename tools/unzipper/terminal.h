// What differs between systems in unzipper's dealings with the terminal: whether a stream is
// one, typing without echo, and Ctrl-C. Ctrl-C stops the run at the next block of data, entry
// or question; the reader removes the entry it was writing, and unzipper exits with 130.
#pragma once

#include <cstdio>

bool IsTerminal(FILE* stream);

struct Interrupted {};

// From now on Ctrl-C marks the run as interrupted.
void CatchInterrupt();
// Throws Interrupted once Ctrl-C was pressed.
void StopIfInterrupted();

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
