// TUnZipper::DecodeAhead: threads that decode the selected entries ahead of their turn, each in
// a component of its own with its own archive handle, buffers and decoder state: a small entry
// into memory, a larger one into a file of its own in a folder of the run's (nowhere, when
// testing). The caller's thread takes them in the archive's order and does the rest there:
// questions, events, the output file (a small entry's bytes are written into it, a larger
// entry's file takes its place).
// Entries that cannot go ahead (see DecodableAhead), or whose decoding could not begin, are
// decoded in their turn as without threads.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "archive/UnZipper.h"

class TUnZipper::DecodeAhead {
 public:
  struct Job {
    int index = 0;
    TZipHeaderInfo entry;
    std::string temp;  // the file decoded into; empty when testing or kept in memory
    bool in_memory = false;
    std::string decoded;  // when in_memory
    enum class State { Queued, Decoding, Done, Unusable };
    State state = State::Queued;  // under the lock
    std::atomic<int64_t> written{0};
    std::atomic<bool> cancelled{false};
    uint32_t running_crc = 0xFFFFFFFF;
    std::exception_ptr error;
    std::vector<std::string> alerts;
  };

  // Whether the pass can decode ahead: not with one thread, a disk set, data to standard
  // output, nor when an entry may name the folder of the files in flight.
  static bool Allowed(const TUnZipper& zip);
  // The threads, and the folder for the files in flight; nullptr when there is none.
  static std::unique_ptr<DecodeAhead> Start(TUnZipper& zip);
  // Entries up to this size are decoded into memory: their file is made once, in their turn,
  // with no second file and no move. The window bounds the memory they take.
  static constexpr int64_t kLargestInMemory = 256 * 1024;

  DecodeAhead(TUnZipper& zip, int threads, std::string temp_dir);
  // Stops the threads; what was decoded and not taken is removed, and the run's folder too.
  ~DecodeAhead();
  DecodeAhead(const DecodeAhead&) = delete;
  DecodeAhead& operator=(const DecodeAhead&) = delete;

  // Entry `index` has its turn: the jobs of earlier entries are dropped, and the entries after
  // it are queued as far as the window reaches.
  void Turn(int index);
  // The job of entry `index` once its decoding has begun, or nullptr: the entry is decoded in
  // its turn. The job lives until the next Take; the caller moves its file away.
  Job* Take(int index);
  // Waits for the job's end, telling `progress` the bytes written as they grow; rethrows what
  // stopped its decoding.
  void Finish(Job& job, const std::function<void(int64_t written)>& progress);

 private:
  void Work();
  void Drop(std::unique_ptr<Job> job);

  TUnZipper& zip_;
  const std::string temp_dir_;
  const size_t window_;
  int next_ = 0;      // the next entry to consider for a job
  int64_t made_ = 0;  // jobs made, for their files' names
  std::mutex lock_;
  std::condition_variable queued_more_;    // for the threads
  std::condition_variable job_moved_;      // for the caller: a job began or ended
  std::deque<std::unique_ptr<Job>> jobs_;  // in the archive's order
  std::unique_ptr<Job> taken_;
  std::deque<Job*> queued_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};
