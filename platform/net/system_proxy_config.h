#pragma once

#include <functional>
#include <memory>

#include "platform/net/proxy_config.h"

namespace net {

// The proxy that the user has set up for all programs.
class SystemProxyConfig {
 public:
  // `on_change` runs whenever Read may have something new, for as long as the object lives.
  static std::unique_ptr<SystemProxyConfig> Create(std::function<void()> on_change);

  virtual ~SystemProxyConfig() = default;

  virtual ProxyConfig Read() const = 0;
};

}  // namespace net
