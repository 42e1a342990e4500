#include "platform/net/data_protocol_handler.h"

#include "platform/base/strings.h"
#include "platform/base/url_util.h"
#include "platform/net/url_request_simple_job.h"

namespace net {
namespace {

class DataJob : public URLRequestSimpleJob {
 public:
  using URLRequestSimpleJob::URLRequestSimpleJob;

  void Start() override {
    constexpr std::string_view kBase64 = ";base64";
    const std::string content = request().url().GetWithoutRef().GetContent();
    const size_t comma = content.find(',');
    if (comma == std::string::npos) return NotifyDone(ERR_INVALID_URL);

    std::string type = content.substr(0, comma);
    std::optional<std::string> body = base::PercentDecode(content.substr(comma + 1));
    if (base::ToLowerAscii(type).ends_with(kBase64)) {
      type.resize(type.size() - kBase64.size());
      body = base::Base64Decode(*body);
    }
    if (!body) return NotifyDone(ERR_INVALID_URL);
    Respond(type.empty() ? "text/plain" : type, "", std::move(*body));
  }
};

}  // namespace

std::unique_ptr<URLRequestJob> DataProtocolHandler::CreateJob(URLRequest& request) const {
  return std::make_unique<DataJob>(request);
}

}  // namespace net
