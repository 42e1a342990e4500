#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/callback_list.h"
#include "platform/net/auth.h"
#include "platform/net/host_mapping_rules.h"
#include "platform/net/proxy_service.h"
#include "platform/net/request_info.h"

namespace net {

class CertVerifier;

// A slower network, or none, to test with. 0 means no limit.
struct NetworkConditions {
  bool offline = false;
  double latency_ms = 0;
  // Bytes per second.
  double download_throughput = 0;
  double upload_throughput = 0;
};

struct SSLConfig {
  std::vector<uint16_t> disabled_cipher_suites;
};

// How one context reaches servers. Requests that start after a change follow it.
struct ConnectionSettings {
  // Without a configuration, the system's proxy is used.
  explicit ConnectionSettings(std::optional<ProxyConfig> proxy_config)
      : proxy_service(std::move(proxy_config), host_resolver_rules) {}

  ProxyService proxy_service;
  CertVerifier* cert_verifier = nullptr;

  // Whoever changes these two notifies `changed`.
  std::optional<NetworkConditions> emulated_conditions;
  bool enable_brotli = true;
  base::CallbackList<> changed;

  // The rest is for the requests that no page makes; the engine goes by its own switches.
  HostMappingRules host_rules;           // Where requests go.
  HostMappingRules host_resolver_rules;  // What names stand for, those of proxies too.
  std::chrono::steady_clock::time_point host_cache_cleared_at;
  SSLConfig ssl_config;
  bool ignore_certificate_errors = false;
  // Host suffixes, separated by commas, that get the user's Kerberos ticket or may pass it on.
  std::string auth_server_whitelist;
  std::string auth_delegate_whitelist;
  // Where a server or proxy asks these requests for credentials, or a proxy stands in the way of a
  // verification. May be null.
  std::function<void(const RequestInfo&, const AuthChallengeInfo&, AuthCallback)> request_login;
  // What was last given in answer to a proxy, by its host and port.
  std::map<std::pair<std::string, int>, AuthCredentials> proxy_credentials;
};

}  // namespace net
