#include "platform/net/url_request_context.h"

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
  while (!requests_.empty()) (*requests_.begin())->Abandon();
}

void URLRequestContext::NotifyChanged() const {
  if (on_change_) on_change_();
}

}  // namespace net
