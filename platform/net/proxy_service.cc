#include "platform/net/proxy_service.h"

#include "platform/net/pac_script.h"

namespace net {

ProxyService::ProxyService(std::optional<ProxyConfig> config,
                           const HostMappingRules& host_resolver_rules)
    : host_resolver_rules_(host_resolver_rules) {
  if (!config) system_config_ = SystemProxyConfig::Create([this] { OnSystemConfigChanged(); });
  config_ = config ? std::move(*config) : system_config_->Read();
}

void ProxyService::SetConfig(ProxyConfig config, base::Task done) {
  system_config_.reset();
  Adopt(std::move(config), lifetime_.Guard(std::move(done)));
}

void ProxyService::OnSystemConfigChanged() {
  if (ProxyConfig config = system_config_->Read(); config != config_)
    Adopt(std::move(config), [] {});
}

void ProxyService::Adopt(ProxyConfig config, base::Task done) {
  config_ = std::move(config);
  pac_script_ = std::make_shared<PacScript>();
  if (publisher_) return publisher_(std::move(done));
  base::UiThread().PostTask(std::move(done));
}

void ProxyService::ResolveProxy(const GURL& url, std::function<void(const ProxyList&)> done) {
  done = lifetime_.Guard(std::move(done));
  const auto answer = [&](ProxyList proxies) {
    base::UiThread().PostTask([done, proxies] { done(proxies); });
  };
  if (!url.is_valid()) return answer({});
  if (!config_.pac_url.is_valid()) return answer(config_.ApplyRules(url));
  if (!url.has_host() || ProxyBypassRules::MatchesImplicitRules(url))
    return answer({ProxyServer()});

  const ProxyList on_failure = config_.pac_mandatory ? ProxyList() : ProxyList{ProxyServer()};
  GetPacScript([url, done, on_failure](const std::optional<std::string>& script) {
    if (!script) return done(on_failure);
    RunPacScript(*script, url, [done, on_failure](std::optional<ProxyList> proxies) {
      done(proxies.value_or(on_failure));
    });
  });
}

void ProxyService::GetPacScript(ScriptCallback done) {
  done = lifetime_.Guard(std::move(done));
  if (!config_.pac_url.is_valid()) pac_script_->text = config_.RulesAsPacScript();
  if (pac_script_->text)
    return base::UiThread().PostTask([script = pac_script_, done] { done(script->text); });

  pac_script_->waiting.push_back(std::move(done));
  if (pac_script_->waiting.size() > 1) return;
  FetchPacScript(config_.pac_url, host_resolver_rules_,
                 [script = pac_script_](std::optional<std::string> text) {
                   script->text = std::move(text);
                   for (const ScriptCallback& waiting : std::exchange(script->waiting, {}))
                     waiting(script->text);
                 });
}

}  // namespace net
