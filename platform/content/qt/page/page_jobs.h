#pragma once

#include <deque>
#include <functional>

#include "platform/base/lifetime.h"

namespace content {

// The saves and prints of one page, in turn: the engine never answers a print that starts during
// another, and a save during a print brings it down.
class PageJobs {
 public:
  // Calls `finished` once when it is over, maybe from inside the call.
  using Start = std::function<void(std::function<void()> finished)>;
  // Answers the job's caller in its stead, once the page goes.
  using Cancel = std::function<void()>;

  PageJobs() = default;
  PageJobs(const PageJobs&) = delete;
  PageJobs& operator=(const PageJobs&) = delete;

  void Add(Start start, Cancel cancel);
  // Cancels the running job and those waiting; what the engine answers after that is ignored.
  void CancelAll();

  bool IsRunning() const { return running_; }
  size_t waiting() const { return waiting_.size(); }

 private:
  struct Job {
    Start start;
    Cancel cancel;
  };

  void StartNext();

  std::deque<Job> waiting_;
  Cancel running_cancel_;
  bool running_ = false;
  base::Lifetime lifetime_;
};

}  // namespace content
