#pragma once

#include "platform/base/lifetime.h"
#include "platform/base/timer.h"
#include "platform/net/connection_settings.h"
#include "platform/net/qt/curl_transfer.h"

namespace net {

// Makes a libcurl transfer follow a context's ConnectionSettings.
class CurlConnection {
 public:
  CurlConnection(ConnectionSettings& settings, CurlTransfer& transfer)
      : settings_(settings), transfer_(transfer) {}

  // Runs the transfer, through the first of the URL's proxies that can be reached. `done` comes
  // from a later task and may destroy this object.
  void Start(const GURL& url, CurlTransfer::DoneCallback done);

  // Known once the transfer runs.
  const ProxyServer& proxy() const { return proxy_; }
  // What the proxy wanted before it would open a tunnel, once the transfer has ended.
  std::optional<AuthChallengeInfo> GetTunnelChallenge() const;

 private:
  void Connect(const GURL& url, ProxyList proxies, CurlTransfer::DoneCallback done);
  void SetRoute(const GURL& url);
  void SetTls(const GURL& url);
  void SetIntegratedAuthentication(const GURL& url);

  ConnectionSettings& settings_;
  CurlTransfer& transfer_;
  ProxyServer proxy_;
  base::OneShotTimer latency_timer_;
  base::Lifetime lifetime_;
};

}  // namespace net
