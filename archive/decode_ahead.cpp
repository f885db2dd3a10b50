/*
 * A fixed pool of threads takes jobs from queued_, each thread decoding one entry at a time in a
 * TUnZipper of its own, while the caller's thread walks the entries. Turn queues the entries ahead
 * within the window, Take hands over an entry's job once its decoding has begun, and Finish waits
 * for its end. A job's state goes from Queued, possibly through Decoding, to Done or Unusable;
 * each change is made under lock_ and signalled on job_moved_. jobs_ owns the jobs, and queued_
 * only points at those no thread has taken yet.
 */
#include "archive/decode_ahead.h"

#include <algorithm>
#include <chrono>

#include "platform/file_system.h"
#include "platform/text.h"

namespace {

// The decoders' notices of one job, told by the caller's thread when the job has its turn.
class NoticeKeeper : public ReaderPrompts {
 public:
  void Alert(const std::string& /*caption*/, const std::string& text) override {
    if (notices != nullptr) notices->push_back(text);
  }
  std::vector<std::string>* notices = nullptr;
};

// Ends a job whose entry no longer needs it.
struct Cancelled {};

constexpr char kTempFolder[] = ".unzipper.";

}  // namespace

bool TUnZipper::DecodeAhead::Allowed(const TUnZipper& zip) {
  // Needs Threads above 1, a single-disk archive (ThisDisk 0) and no DecodedDataSink; fewer than
  // two counted in files_extracted_ leaves nothing to go ahead of.
  if (zip.Threads <= 1 || zip.end_central_.ThisDisk != 0 || zip.DecodedDataSink) return false;
  // One entry cannot be split: alone, it would only be handed from a thread to the caller.
  if (zip.files_extracted_ < 2) return false;
  if (zip.TestOnly) return true;
  if (zip.dest_dir_.empty()) return false;
  // The files in flight go to a folder of the run's, which no entry may name.
  for (int i = 0; i < zip.Count(); ++i) {
    const int32_t at = zip.Listed(i);
    if ((*zip.entry_list_)[at].Selected &&
        platform::AsciiLower(zip.entry_list_->FullName(at)).find(kTempFolder) !=
            std::string::npos) {
      return false;
    }
  }
  return true;
}

std::unique_ptr<TUnZipper::DecodeAhead> TUnZipper::DecodeAhead::Start(TUnZipper& zip) {
  if (zip.TestOnly) return std::make_unique<DecodeAhead>(zip, zip.Threads, "");
  // Tries .unzipper.0 to .unzipper.99 under the destination and keeps the first name MakeDir
  // accepts; after 100 refusals there is no decoding ahead.
  for (int n = 0; n < 100; ++n) {
    const std::string dir = zip.dest_dir_ + "\\" + kTempFolder + std::to_string(n);
    if (platform::Files().MakeDir(dir)) return std::make_unique<DecodeAhead>(zip, zip.Threads, dir);
  }
  return nullptr;
}

TUnZipper::DecodeAhead::DecodeAhead(TUnZipper& zip, int threads, std::string temp_dir)
    : zip_(zip), temp_dir_(std::move(temp_dir)), window_(4 * static_cast<size_t>(threads)) {
  for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { Work(); });
}

TUnZipper::DecodeAhead::~DecodeAhead() {
  {
    const std::lock_guard<std::mutex> hold(lock_);
    // Running decoders see cancelled at their next block and throw Cancelled; idle threads see
    // stopping_ and return, even with jobs still queued.
    stopping_ = true;
    for (const auto& job : jobs_) job->cancelled = true;
    if (taken_) taken_->cancelled = true;
  }
  queued_more_.notify_all();
  for (std::thread& thread : threads_) thread.join();
  platform::FileSystem& files = platform::Files();
  // The files are erased only after the joins, when no thread can still be writing them.
  if (temp_dir_.empty()) return;
  for (const auto& job : jobs_) {
    if (!job->temp.empty()) files.Erase(job->temp);
  }
  if (taken_ && !taken_->temp.empty()) files.Erase(taken_->temp);
  files.RemoveDir(temp_dir_);
}

void TUnZipper::DecodeAhead::Work() {
  TUnZipper decoder;
  NoticeKeeper notices;
  decoder.SetPrompts(&notices);
  decoder.TestOnly = zip_.TestOnly;
  decoder.DoProcessMessages = false;
  decoder.decode_context_ = std::make_unique<DecodeContext>();
  Job* job = nullptr;
  // Captures the pointer by reference, so it always sees the thread's current job; throwing
  // Cancelled ends that decoding in the middle.
  decoder.block_written_ = [&job](int64_t written) {
    if (job->cancelled) throw Cancelled{};
    job->written = written;
  };
  std::unique_lock<std::mutex> hold(lock_);
  for (;;) {
    queued_more_.wait(hold, [this] { return stopping_ || !queued_.empty(); });
    if (stopping_) return;
    job = queued_.front();
    queued_.pop_front();
    hold.unlock();
    Job::State end = Job::State::Unusable;
    bool begun = false;
    try {
      // One handle per thread, opened at its first job and kept; if opening throws, the job ends
      // Unusable and the next job tries again.
      if (!decoder.archive_stream_) {
        decoder.archive_stream_ = zip_.AnotherHandle();
      }
      notices.notices = &job->alerts;
      decoder.DecodeInto(job->entry, job->temp, job->in_memory ? &job->decoded : nullptr, [&] {
        begun = true;
        const std::lock_guard<std::mutex> decoding(lock_);
        job->state = Job::State::Decoding;
        job_moved_.notify_all();
      });
      job->running_crc = decoder.decode_context_->RunningCRC;
      end = Job::State::Done;
    } catch (const Cancelled&) {
    } catch (...) {
      // What stops the decoding stops the entry in its turn; what stops it before (no handle,
      // no file) leaves the entry to be decoded in its turn.
      if (begun) {
        job->error = std::current_exception();
        end = Job::State::Done;
      }
    }
    hold.lock();
    job->state = end;
    job_moved_.notify_all();
  }
}

void TUnZipper::DecodeAhead::Turn(int index) {
  while (!jobs_.empty() && jobs_.front()->index < index) {
    std::unique_ptr<Job> job = std::move(jobs_.front());
    jobs_.pop_front();
    Drop(std::move(job));
  }
  // next_ only grows, so each entry is considered for a job at most once; entries passed by here
  // are decoded in their turn.
  next_ = std::max(next_, index);
  while (jobs_.size() < window_ && next_ < zip_.Count()) {
    const int32_t at = zip_.Listed(next_);
    const TSortedZip::Record& e = (*zip_.entry_list_)[at];
    // The window counts jobs, not entries: unselected, small or undecodable entries do not fill
    // it.
    if (e.Selected && e.UncompressedSize >= zip_.SmallestAhead) {
      auto job = std::make_unique<Job>();
      zip_.entry_list_->CopyTo(at, job->entry);
      if (zip_.DecodableAhead(job->entry)) {
        job->index = next_;
        job->in_memory = !zip_.TestOnly && e.UncompressedSize <= kLargestInMemory;
        if (!temp_dir_.empty() && !job->in_memory) {
          job->temp = temp_dir_ + "\\" + std::to_string(made_++);
        }
        {
          const std::lock_guard<std::mutex> hold(lock_);
          queued_.push_back(job.get());
        }
        queued_more_.notify_one();
        jobs_.push_back(std::move(job));
      }
    }
    ++next_;
  }
}

void TUnZipper::DecodeAhead::Drop(std::unique_ptr<Job> job) {
  job->cancelled = true;
  {
    std::unique_lock<std::mutex> hold(lock_);
    const auto queued = std::find(queued_.begin(), queued_.end(), job.get());
    if (queued != queued_.end()) {
      queued_.erase(queued);
    } else {
      // A thread has popped it: its end is waited for, which comes at the next block once
      // cancelled is set, so the file is not erased while it is written.
      job_moved_.wait(hold, [&] {
        return job->state == Job::State::Done || job->state == Job::State::Unusable;
      });
    }
  }
  if (!job->temp.empty()) platform::Files().Erase(job->temp);
}

TUnZipper::DecodeAhead::Job* TUnZipper::DecodeAhead::Take(int index) {
  // The entry before is done with its job (and its file has its place, or is gone).
  if (taken_) Drop(std::move(taken_));
  if (jobs_.empty() || jobs_.front()->index != index) return nullptr;
  std::unique_ptr<Job> job = std::move(jobs_.front());
  jobs_.pop_front();
  bool usable = false;
  {
    std::unique_lock<std::mutex> hold(lock_);
    // Returns once decoding has begun or the job has ended, not only when it is done; Finish waits
    // for the rest.
    job_moved_.wait(hold, [&] { return job->state != Job::State::Queued; });
    usable = job->state != Job::State::Unusable;
  }
  if (!usable) {
    Drop(std::move(job));
    return nullptr;
  }
  taken_ = std::move(job);
  return taken_.get();
}

void TUnZipper::DecodeAhead::Finish(Job& job, const std::function<void(int64_t)>& progress) {
  constexpr auto kTell = std::chrono::milliseconds(100);
  std::unique_lock<std::mutex> hold(lock_);
  // Progress is told with the lock released, at most 100 ms apart, so a 1 s decoding reports about
  // ten times; the report after the loop gives the final count.
  while (job.state == Job::State::Decoding) {
    hold.unlock();
    progress(job.written);
    hold.lock();
    job_moved_.wait_for(hold, kTell, [&] { return job.state != Job::State::Decoding; });
  }
  hold.unlock();
  progress(job.written);
  if (job.error) std::rethrow_exception(job.error);
}
