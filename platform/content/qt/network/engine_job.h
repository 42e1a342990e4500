#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/lifetime.h"
#include "platform/base/timer.h"
#include "platform/base/values.h"
#include "platform/content/qt/network/request_pause.h"
#include "platform/net/url_request_job.h"

namespace content {

class EngineProfile;

// One hop of a page's request that the engine carries itself. The body goes straight to the page;
// this job sees the head of the response, if anybody wants it, and hears how it ended.
class EngineJob : public net::URLRequestJob {
 public:
  // The engine reports the progress of a renderer's requests, but not of an icon's or a download's.
  enum class Progress { kReported, kUnreported };

  EngineJob(net::URLRequest& request, EngineProfile& profile, RequestPause& pause,
            Progress progress, net::HttpRequestHeaders engine_headers)
      : URLRequestJob(request),
        profile_(profile),
        pause_(pause),
        progress_(progress),
        engine_headers_(std::move(engine_headers)) {}

  std::weak_ptr<EngineJob> GetWeakPtr() { return lifetime_.Weak(this); }

  // Whether the engine was given a response, which the request is told of or has been.
  bool has_passed_response() const { return state_ != State::kWaiting; }

  // What the engine reports, with the protocol's parameters.
  void OnRawResponse(const base::Value& params);
  void OnResponsePaused(const base::Value& params);
  void OnResponseTaken(const base::Value& response);
  void OnRedirectFollowed();
  void OnEnded(int result);

  // net::URLRequestJob:
  void Start() override;
  void AcceptResponse() override;
  void Read() override;

 private:
  enum class State { kWaiting, kResponsePassed, kResponseTaken };

  void Send(const net::HttpRequestHeaders& original_headers);
  void ShowResponse();
  net::HttpResponseHeaders GetHeadersForPage() const;
  bool NeedsNewResponse() const;
  void DidPassResponse();

  EngineProfile& profile_;
  RequestPause& pause_;
  const Progress progress_;
  const net::HttpRequestHeaders engine_headers_;  // What it would send if left alone.
  State state_ = State::kWaiting;
  net::HttpResponseHeaders received_headers_;
  std::optional<std::vector<std::string>> received_cookies_;
  std::shared_ptr<void> cookie_suppression_;
  std::optional<base::OneShotTimer> report_deadline_;
  base::Lifetime lifetime_;
};

}  // namespace content
