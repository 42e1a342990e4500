#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/base/gurl.h"
#include "platform/base/values.h"
#include "platform/net/http_headers.h"

namespace content {

class DevToolsSession;

// The engine's hold on a request, before it is sent or when its response has come. The methods
// that release it do nothing when it is not held.
class RequestPause {
 public:
  // What Fulfill can take: the channel does not carry more in one message.
  static constexpr size_t kMaxBodySize = 64 * 1024 * 1024;

  // Whether the engine pauses the request again with its response: kLetPass leaves that to the
  // session's patterns.
  enum class Response { kLetPass, kHold };

  // Held by the browser's session, or else by the `session` of one target, and let go with it.
  explicit RequestPause(std::string id) { Hold(std::move(id)); }
  RequestPause(std::weak_ptr<DevToolsSession> session, std::string id)
      : session_(std::move(session)) {
    Hold(std::move(id));
  }
  RequestPause(const RequestPause&) = delete;
  // Takes over the hold, if any.
  RequestPause(RequestPause&& other) noexcept
      : session_(other.session_), id_(other.id_), is_held_(std::exchange(other.is_held_, false)) {}
  RequestPause& operator=(RequestPause&& other) noexcept;
  // A request that nobody has decided on must not go ahead.
  ~RequestPause();

  void Hold(std::string id);
  bool is_held() const { return is_held_; }
  bool is_browsers() const { return !session_; }
  bool IsOnSessionOf(const RequestPause& other) const;
  // The same for both pauses of one hop.
  const std::string& id() const { return id_; }

  // Null headers stay as they are. With a `url`, the page gets what is there and does not learn of
  // it.
  void ContinueRequest(Response response, const net::HttpRequestHeaders* headers = nullptr,
                       const GURL& url = {});
  void ContinueResponse(const net::HttpResponseHeaders* headers = nullptr);
  void Fulfill(const net::HttpResponseHeaders& headers, std::string_view body);
  // The engine can tell a page of few errors; any other becomes ERR_FAILED.
  void Fail(int error);

  // Waits for the whole body of the held response.
  void GetResponseBody(std::function<void(std::optional<std::string>)> done) const;

 private:
  void Release(std::string_view method, base::Value params);
  // Null once the target has gone.
  DevToolsSession* session() const;

  std::optional<std::weak_ptr<DevToolsSession>> session_;
  std::string id_;
  bool is_held_ = false;
};

// Whether the parameters of Fetch.requestPaused tell of a response, or of its failure to come.
bool IsResponsePause(const base::Value& params);

// The head of a paused response.
net::HttpResponseHeaders ReadPausedResponse(const base::Value& params);

// The error that a paused response's "responseErrorReason" stands for.
int ErrorFromReason(std::string_view reason);

}  // namespace content
