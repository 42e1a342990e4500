#pragma once

#include "ostrel/browser/net/js_asker.h"
#include "platform/net/url_request_simple_job.h"

namespace ostrel {

// Serves the string that the handler answers, alone or as the "data" of an object.
class URLRequestStringJob : public JsAsker<net::URLRequestSimpleJob> {
 public:
  using JsAsker::JsAsker;

 private:
  void StartWithAnswer(const base::Value& answer) override;
};

}  // namespace ostrel
