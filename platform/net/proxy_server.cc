#include "platform/net/proxy_server.h"

#include <algorithm>

#include "platform/base/gurl.h"
#include "platform/base/strings.h"

namespace net {
namespace {

using Scheme = ProxyServer::Scheme;

struct SchemeInfo {
  Scheme scheme;
  std::string_view uri_name;
  std::string_view pac_name;
  int default_port;
};

// The first row of a scheme has the names that are written; later rows are other spellings.
constexpr SchemeInfo kSchemes[] = {
    {Scheme::kDirect, "direct", "DIRECT", 0},    {Scheme::kHttp, "http", "PROXY", 80},
    {Scheme::kHttps, "https", "HTTPS", 443},     {Scheme::kSocks4, "socks4", "SOCKS", 1080},
    {Scheme::kSocks5, "socks5", "SOCKS5", 1080}, {Scheme::kSocks4, "socks4", "SOCKS4", 1080},
    {Scheme::kSocks5, "socks", "SOCKS5", 1080},  {Scheme::kSocks5, "socks5h", "SOCKS5", 1080},
};

const SchemeInfo& InfoOf(Scheme scheme) {
  return *std::ranges::find(kSchemes, scheme, &SchemeInfo::scheme);
}

std::optional<ProxyServer> FromHostAndPort(const SchemeInfo& info, std::string_view text) {
  if (info.scheme == Scheme::kDirect) return ProxyServer();
  // The port is read apart, as a URL would drop the one that is its scheme's default.
  const GURL url("http://" + std::string(text));
  if (!url.is_valid()) return std::nullopt;
  if (text.ends_with('/')) text.remove_suffix(1);
  const auto port = base::ParseInteger<uint16_t>(text.substr(text.rfind(':') + 1));
  const bool has_port = port && text.find(':') != text.npos;
  return ProxyServer{info.scheme, url.host(), has_port ? *port : info.default_port};
}

std::optional<ProxyServer> FromNamedScheme(std::string_view SchemeInfo::*kind,
                                           std::string_view name, std::string_view host_and_port) {
  for (const SchemeInfo& info : kSchemes) {
    if (base::EqualsIgnoringCase(info.*kind, name)) return FromHostAndPort(info, host_and_port);
  }
  return std::nullopt;
}

std::string HostAndPort(const ProxyServer& server) {
  return server.host + ':' + std::to_string(server.port);
}

}  // namespace

std::optional<ProxyServer> ProxyServer::FromUri(std::string_view uri, Scheme default_scheme) {
  uri = base::TrimWhitespace(uri);
  const size_t end = uri.find("://");
  if (end == uri.npos) return FromHostAndPort(InfoOf(default_scheme), uri);
  return FromNamedScheme(&SchemeInfo::uri_name, uri.substr(0, end), uri.substr(end + 3));
}

std::string ProxyServer::ToUri() const {
  return std::string(InfoOf(scheme).uri_name) + "://" + (is_direct() ? "" : HostAndPort(*this));
}

ProxyList ProxyListFromPacString(std::string_view text) {
  ProxyList proxies;
  for (const std::string& entry : base::SplitList(text, ";")) {
    std::vector<std::string> words = base::SplitList(entry, " \t");
    words.resize(2);
    if (auto server = FromNamedScheme(&SchemeInfo::pac_name, words[0], words[1]))
      proxies.push_back(std::move(*server));
  }
  if (proxies.empty()) proxies.emplace_back();
  return proxies;
}

std::string ToPacString(const ProxyList& proxies) {
  std::vector<std::string> entries;
  for (const ProxyServer& server : proxies) {
    entries.emplace_back(InfoOf(server.scheme).pac_name);
    if (!server.is_direct()) entries.back() += ' ' + HostAndPort(server);
  }
  return base::Join(entries, ";");
}

}  // namespace net
