#include "platform/content/qt/page/page_jobs.h"

#include <memory>
#include <utility>

namespace content {

void PageJobs::Add(Start start, Cancel cancel) {
  waiting_.push_back({std::move(start), std::move(cancel)});
  if (!running_) StartNext();
}

void PageJobs::CancelAll() {
  lifetime_.Invalidate();
  std::deque<Job> waiting = std::exchange(waiting_, {});
  const Cancel running = std::exchange(running_cancel_, nullptr);
  running_ = false;
  if (running) running();
  for (Job& job : waiting) job.cancel();
}

void PageJobs::StartNext() {
  if (waiting_.empty()) return;
  Job job = std::move(waiting_.front());
  waiting_.pop_front();
  running_ = true;
  running_cancel_ = std::move(job.cancel);
  // A job that finishes twice, or after CancelAll, starts nothing more.
  auto once = std::make_shared<bool>(false);
  job.start(lifetime_.Guard([this, once] {
    if (std::exchange(*once, true)) return;
    running_ = false;
    running_cancel_ = nullptr;
    StartNext();
  }));
}

}  // namespace content
