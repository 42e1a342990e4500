#pragma once

#include <memory>
#include <string>

#include "platform/base/values.h"

namespace content {

class WebContents;

// The embedder's own connection to a page's DevTools agent. It detaches as it goes.
class DevToolsAgentHost {
 public:
  // May destroy the host from either call.
  class Client {
   public:
    // A reply, with "id", or a notification, with "method".
    virtual void DispatchProtocolMessage(const base::Value& message) = 0;
    virtual void AgentHostClosed() = 0;

   protected:
    virtual ~Client() = default;
  };

  static std::unique_ptr<DevToolsAgentHost> Attach(WebContents& page, Client& client);

  virtual ~DevToolsAgentHost() = default;

  virtual void SendCommand(int id, const std::string& method, base::Value params) = 0;
};

}  // namespace content
