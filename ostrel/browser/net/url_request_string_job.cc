#include "ostrel/browser/net/url_request_string_job.h"

namespace ostrel {

void URLRequestStringJob::StartWithAnswer(const base::Value& answer) {
  const base::Value& data = answer.is_object() ? base::At(answer, "data") : answer;
  Respond(base::Find<std::string>(answer, "mimeType").value_or(""),
          base::Find<std::string>(answer, "charset").value_or(""),
          base::As<std::string>(data).value_or(""));
}

}  // namespace ostrel
