#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/content/qt/network/engine_job.h"
#include "platform/content/qt/network/request_owners.h"
#include "platform/content/qt/network/request_pause.h"
#include "platform/net/url_request.h"

namespace content {

// A page's request that the engine has paused, from then to its end. It runs a net::URLRequest and
// carries out what comes of it: the engine goes on (see EngineJob), is redirected, is handed the
// response of one of our jobs, or fails.
class InterceptedRequest final : private net::URLRequest::Delegate {
 public:
  // `paused` holds the parameters of Fetch.requestPaused. `done` should destroy the object.
  InterceptedRequest(RequestOwner owner, const base::Value& paused, RequestPause pause,
                     base::Task done);

  const RequestOwner& owner() const { return owner_; }
  bool is_reported() const { return progress_ == EngineJob::Progress::kReported; }
  const std::string& pause_id() const { return pause_.id(); }
  const RequestPause& pause() const { return pause_; }
  const net::URLRequest& request() const { return *request_; }

  // What the engine reports, with the protocol's parameters. Each may run `done`.
  void OnPausedAgain(const base::Value& params, RequestPause& pause);
  void OnRawResponse(const base::Value& params);
  void OnResponseTaken(const base::Value& response);
  void OnEnded(int result);
  // The engine has asked who decides on the credentials that a server or proxy demands.
  void OnLoginAsked() { was_login_asked_ = true; }

 private:
  // net::URLRequest::Delegate:
  std::unique_ptr<net::URLRequestJob> CreateEngineJob(net::URLRequest& request) override;
  void OnReceivedRedirect(net::URLRequest& request, net::RequestInfo next) override;
  void OnResponseStarted(net::URLRequest& request) override;
  void OnDataRead(net::URLRequest& request, std::string bytes) override;
  void OnCompleted(net::URLRequest& request, int result) override;

  EngineJob* engine_job() const { return engine_job_.lock().get(); }
  bool WasLoginSkipped(const base::Value& paused) const;
  void RedirectEngine(const GURL& location);
  void ServeFile(const std::optional<std::filesystem::path>& file);
  bool TryToStream();
  void End() { std::exchange(done_, nullptr)(); }

  const RequestOwner owner_;
  const EngineJob::Progress progress_;
  base::Task done_;
  RequestPause pause_;
  net::HttpRequestHeaders engine_headers_;  // Those of the latest hop that it has paused.
  std::weak_ptr<EngineJob> engine_job_;
  // The engine and the request each get to a redirect in their own time.
  std::optional<net::RequestInfo> engine_next_hop_;
  bool awaits_engine_hop_ = false;
  bool has_left_engine_ = false;
  bool was_login_asked_ = false;
  std::string body_;
  std::unique_ptr<net::URLRequest> request_;
};

}  // namespace content
