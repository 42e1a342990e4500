#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/lifetime.h"
#include "platform/base/task_runner.h"
#include "platform/net/host_mapping_rules.h"
#include "platform/net/proxy_config.h"
#include "platform/net/system_proxy_config.h"

namespace net {

// Knows which proxy a context uses for which URL. Follows the system's settings until it is given
// a configuration. Callbacks run from a later task, unless the service is gone by then.
class ProxyService {
 public:
  // Hands the current configuration to the engine, and calls back once its requests follow it.
  using Publisher = std::function<void(base::Task done)>;
  using ScriptCallback = std::function<void(const std::optional<std::string>&)>;

  ProxyService(std::optional<ProxyConfig> config, const HostMappingRules& host_resolver_rules);

  const ProxyConfig& config() const { return config_; }

  // `done` runs when every new request follows `config`, or one that has replaced it since. A PAC
  // script is fetched anew.
  void SetConfig(ProxyConfig config, base::Task done);

  void SetPublisher(Publisher publisher) { publisher_ = std::move(publisher); }

  // The answer is empty when there is no way to reach `url`.
  void ResolveProxy(const GURL& url, std::function<void(const ProxyList&)> done);

  // The text of the configuration's PAC script, or of one that follows its rules; nothing when it
  // cannot be had.
  void GetPacScript(ScriptCallback done);

 private:
  // A script that is here or on its way.
  struct PacScript {
    std::optional<std::string> text;
    std::vector<ScriptCallback> waiting;
  };

  void Adopt(ProxyConfig config, base::Task done);
  void OnSystemConfigChanged();

  const HostMappingRules& host_resolver_rules_;
  std::unique_ptr<SystemProxyConfig> system_config_;
  ProxyConfig config_;
  std::shared_ptr<PacScript> pac_script_ = std::make_shared<PacScript>();
  Publisher publisher_;
  base::Lifetime lifetime_;
};

}  // namespace net
