#include "platform/net/url_request_context.h"

#include <utility>

namespace net {

URLRequestContext::URLRequestContext(std::unique_ptr<NetworkDelegate> network_delegate,
                                     std::unique_ptr<URLRequestJobFactory> job_factory,
                                     std::unique_ptr<ConnectionSettings> connection_settings,
                                     std::function<Identity()> get_identity)
    : network_delegate_(std::move(network_delegate)),
      job_factory_(std::move(job_factory)),
      connection_settings_(std::move(connection_settings)),
      get_identity_(std::move(get_identity)) {
  network_delegate_->on_change_ = job_factory_->on_change_ = [this] { NotifyChanged(); };
}

URLRequestContext::~URLRequestContext() {
  lifetime_.Invalidate();
  while (!requests_.empty()) (*requests_.begin())->Abandon();
  for (Waiting& waiting : std::exchange(waiting_, {})) waiting.task();
}

void URLRequestContext::WhenChangesTaken(base::Task task) {
  if (changes_under_way_.empty()) return task();
  waiting_.push_back({last_change_, std::move(task)});
}

void URLRequestContext::NotifyChanged() {
  if (!on_change_) return;
  const uint64_t change = ++last_change_;
  changes_under_way_.insert(change);
  on_change_(lifetime_.Guard([this, change] { ChangeTaken(change); }));
}

void URLRequestContext::ChangeTaken(uint64_t change) {
  if (!changes_under_way_.erase(change)) return;
  const uint64_t oldest =
      changes_under_way_.empty() ? last_change_ + 1 : *changes_under_way_.begin();
  std::vector<base::Task> ready;
  std::erase_if(waiting_, [&](Waiting& waiting) {
    if (waiting.last_change >= oldest) return false;
    ready.push_back(std::move(waiting.task));
    return true;
  });
  for (base::Task& task : ready) task();
}

}  // namespace net
