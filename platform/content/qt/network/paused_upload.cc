#include "platform/content/qt/network/paused_upload.h"

#include "platform/base/strings.h"
#include "platform/content/qt/conversions.h"
#include "platform/content/qt/network/post_data.h"

namespace content {
namespace {

// A renderer blocked in a synchronous request cannot answer for its body.
constexpr std::chrono::seconds kPatience{2};

std::string ContentTypeOf(const base::Value& paused) {
  for (const auto& [name, value] : base::At(base::At(paused, "request"), "headers").items()) {
    if (base::EqualsIgnoringCase(name, "Content-Type"))
      return base::As<std::string>(value).value_or("");
  }
  return {};
}

}  // namespace

bool PausedUpload::MayBeMissing(const base::Value& paused) {
  const base::Value& request = base::At(paused, "request");
  const std::string method = TextAt(request, "method");
  // A preflight is no renderer's request.
  return paused.contains("networkId") && method != "GET" && method != "HEAD" &&
         method != "OPTIONS" && !request.contains("postDataEntries");
}

PausedUpload::PausedUpload(DevToolsSession& reporter, base::Value paused,
                           std::function<void(base::Value)> done)
    : paused_(std::move(paused)), done_(std::move(done)) {
  deadline_.Start(kPatience, [this] { Finish(std::nullopt); });
  reporter.Send("Network.getRequestPostData", {{"requestId", TextAt(paused_, "networkId")}},
                lifetime_.Guard([this](const DevToolsSession::Reply& reply) {
                  Finish(base::Find<std::string>(reply.result, "postData"));
                }));
}

void PausedUpload::Finish(std::optional<std::string> bytes) {
  deadline_.Stop();
  lifetime_.Invalidate();
  if (bytes && !bytes->empty()) {
    // Without its bytes, the entry stands for something that the engine keeps to itself.
    base::Value entries = base::Value::array();
    const std::optional<std::string> body = PostDataToBytes(*bytes, ContentTypeOf(paused_));
    entries.push_back(body ? base::Value{{"bytes", base::Base64Encode(*body)}}
                           : base::Value::object());
    paused_["request"]["postDataEntries"] = std::move(entries);
  }
  // That may destroy this object.
  std::exchange(done_, nullptr)(std::move(paused_));
}

}  // namespace content
