#pragma once

#include <string>
#include <unordered_map>

#include "platform/base/values.h"
#include "platform/content/resource_response.h"
#include "platform/content/web_contents.h"

namespace content {

class DevToolsTarget;
class EnginePage;

// Takes a Network.Response.
net::HttpResponseHeaders ToResponseHeaders(const base::Value& response);
// From the protocol's name for it.
net::ResourceType ToResourceType(std::string_view name, bool is_main_frame);

// Tells a page's observers about the responses it gets, and how secure they make it.
class ResourceTracker {
 public:
  explicit ResourceTracker(EnginePage& page) : page_(page) {}

  void Watch(DevToolsTarget& target);

  // A request for `url` that has no response yet, if there is one.
  const ResourceResponse* FindPendingRequest(const GURL& url) const;

  SecurityState security_state() const { return security_state_; }

 private:
  struct Request {
    std::string loader_id;
    ResourceResponse response;
    // Script, frames and the like over plain HTTP in a secure document: the page settings say
    // whether it runs.
    bool is_blockable_mixed_content = false;
  };

  void RequestWillBeSent(const base::Value& event);
  void ResponseReceived(const base::Value& event);
  void LoadingFailed(const base::Value& event);
  void MainFrameNavigated(const base::Value& document);
  void SetSecurityState(SecurityState state);

  EnginePage& page_;
  // Those without a response yet, by request id.
  std::unordered_map<std::string, Request> requests_;
  bool is_next_document_secure_ = false;
  SecurityState security_state_;
};

}  // namespace content
