#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/base/gurl.h"
#include "platform/net/host_mapping_rules.h"
#include "platform/net/proxy_server.h"

// Proxy auto-configuration scripts. Answers arrive on the UI thread, from a later task, and are
// empty after a failure.
namespace net {

// Takes http, https, file and data URLs, and never goes through a proxy.
void FetchPacScript(const GURL& url, const HostMappingRules& host_resolver_rules,
                    std::function<void(std::optional<std::string>)> done);

// Asks the script's FindProxyForURL, on another thread and for a limited time.
void RunPacScript(std::string script, const GURL& url,
                  std::function<void(std::optional<ProxyList>)> done);

}  // namespace net
