#pragma once

#include <functional>
#include <memory>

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

  // Says from a later task whether the transfer may start. `done` may destroy this object.
  void Prepare(const GURL& url, std::function<void(int result)> done);

  // Known once the transfer may start.
  const ProxyServer& proxy() const { return proxy_; }

 private:
  void SetRoute(const GURL& url);
  void SetTls(const GURL& url);
  void SetIntegratedAuthentication(const GURL& url);

  ConnectionSettings& settings_;
  CurlTransfer& transfer_;
  ProxyServer proxy_;
  std::unique_ptr<curl_slist, void (*)(curl_slist*)> connect_to_{nullptr, &curl_slist_free_all};
  base::OneShotTimer latency_timer_;
  base::Lifetime lifetime_;
};

}  // namespace net
