#include "ostrel/browser/net/url_request_buffer_job.h"

#include "platform/net/mime_types.h"

namespace ostrel {

void URLRequestBufferJob::StartWithAnswer(const base::Value& answer) {
  const base::Value& data = answer.is_object() ? base::At(answer, "data") : answer;
  if (!data.is_binary()) return NotifyDone(net::ERR_NOT_IMPLEMENTED);

  std::string mime_type = base::Find<std::string>(answer, "mimeType").value_or("");
  const std::string& url = request().url().spec();
  if (const size_t dot = url.rfind('.'); mime_type.empty() && dot != std::string::npos)
    mime_type = net::GetMimeTypeFromExtension(url.substr(dot + 1));
  Respond(mime_type, base::Find<std::string>(answer, "charset").value_or(""),
          {data.get_binary().begin(), data.get_binary().end()});
}

}  // namespace ostrel
