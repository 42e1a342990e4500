#include "platform/net/url_request_job.h"

namespace net {

void URLRequestJob::StartTransaction(HttpRequestHeaders headers, base::Task send) {
  request_.StartTransaction(std::move(headers), std::move(send));
}

void URLRequestJob::SetResponseSource(std::string remote_address, bool was_cached) {
  request_.response_.remote_address = std::move(remote_address);
  request_.response_.was_cached = was_cached;
}

void URLRequestJob::NotifyHeadersComplete(HttpResponseHeaders headers) {
  request_.Post([this, headers = std::move(headers)]() mutable {
    request_.ReceiveHeaders(std::move(headers));
  });
}

void URLRequestJob::NotifyResponseAccepted() {
  request_.Post([this] { request_.DeliverResponse(); });
}

void URLRequestJob::NotifyData(std::string bytes) {
  request_.Post([this, bytes = std::move(bytes)]() mutable {
    request_.delegate_->OnDataRead(request_, std::move(bytes));
  });
}

void URLRequestJob::NotifyDone(int result) {
  request_.Post([this, result] { request_.Finish(result); });
}

}  // namespace net
