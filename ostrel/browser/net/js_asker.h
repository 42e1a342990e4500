#pragma once

#include <functional>
#include <optional>

#include "ostrel/common/vexbind_converters/answer_converter.h"
#include "ostrel/common/vexbind_converters/net_converter.h"
#include "platform/base/lifetime.h"
#include "platform/base/values.h"
#include "platform/net/url_request_job.h"

namespace ostrel {

// The application's handler of a URL scheme: it is shown a request, and answers when it likes.
using JavaScriptHandler = std::function<void(const base::DictionaryValue& request,
                                             Answer<const std::optional<base::Value>&>)>;

// The error with which `answer` fails its request, if it does.
std::optional<int> GetAnsweredError(const std::optional<base::Value>& answer);

// Makes a job start by asking the handler what to serve.
template <typename Job>
class JsAsker : public Job {
 public:
  JsAsker(net::URLRequest& request, JavaScriptHandler handler)
      : Job(request), handler_(std::move(handler)) {}

  void Start() final {
    base::DictionaryValue details;
    FillRequestDetails(details, this->request().info());
    const auto on_answer = question_.Guard([this](const std::optional<base::Value>& answer) {
      const std::optional<int> error = GetAnsweredError(answer);
      error ? this->NotifyDone(*error) : StartWithAnswer(*answer);
    });
    base::UiThread().PostTask(
        question_.Guard(std::bind_front(std::move(handler_), std::move(details), on_answer)));
  }

 private:
  virtual void StartWithAnswer(const base::Value& answer) = 0;

  JavaScriptHandler handler_;
  base::Lifetime question_;
};

}  // namespace ostrel
