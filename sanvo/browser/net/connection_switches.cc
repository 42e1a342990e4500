/*
 * Turns the command line into the settings that a new request context begins with. The proxy
 * switches are settled first, in a fixed order of precedence, and their outcome goes to the
 * constructor. The remaining switches are then copied onto the settings one by one.
 */
#include "sanvo/browser/net/connection_switches.h"

namespace sanvo {
namespace {

std::optional<net::ProxyConfig> ReadProxyConfig(const base::CommandLine& command_line) {
  // The first match wins: given both this switch and proxy-server, the default ProxyConfig is
  // returned and the rules are not read.
  if (command_line.HasSwitch("no-proxy-server")) return net::ProxyConfig();
  if (command_line.HasSwitch("proxy-server")) {
    return net::ProxyConfig::FromRules(command_line.GetSwitchValue("proxy-server"),
                                       command_line.GetSwitchValue("proxy-bypass-list"));
  }
  if (command_line.HasSwitch("proxy-pac-url")) {
    return net::ProxyConfig{.pac_url = GURL(command_line.GetSwitchValue("proxy-pac-url")),
                            .pac_mandatory = true};
  }
  // Empty means that no switch chose a proxy, which is distinct from the default ProxyConfig
  // returned above.
  return std::nullopt;
}

}  // namespace

std::unique_ptr<net::ConnectionSettings> CreateConnectionSettings(
    const base::CommandLine& command_line) {
  auto settings = std::make_unique<net::ConnectionSettings>(ReadProxyConfig(command_line));
  settings->host_rules = net::HostMappingRules(command_line.GetSwitchValue("host-rules"));
  settings->host_resolver_rules =
      net::HostMappingRules(command_line.GetSwitchValue("host-resolver-rules"));
  settings->ignore_certificate_errors = command_line.HasSwitch("ignore-certificate-errors");
  settings->auth_server_whitelist = command_line.GetSwitchValue("auth-server-whitelist");
  settings->auth_delegate_whitelist =
      command_line.GetSwitchValue("auth-negotiate-delegate-whitelist");
  return settings;
}

}  // namespace sanvo
