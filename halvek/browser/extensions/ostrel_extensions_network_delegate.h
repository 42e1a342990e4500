#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include "halvek/browser/extensions/web_request_router.h"
#include "ostrel/browser/net/ostrel_network_delegate.h"

namespace extensions {

// A context's network delegate when extensions may watch its requests: each stage passes their
// listeners too. At the three that can steer a request the extensions decide first, and the
// application's listener is asked only about what they let pass; at the others the application
// hears first.
class OstrelExtensionsNetworkDelegate : public ostrel::OstrelNetworkDelegate,
                                        public WebRequestRouter::Observer {
 public:
  explicit OstrelExtensionsNetworkDelegate(content::BrowserContext& context);
  ~OstrelExtensionsNetworkDelegate() override;

  // net::NetworkDelegate:
  void OnBeforeURLRequest(const net::URLRequest& request, VerdictCallback done) override;
  void OnBeforeStartTransaction(const net::URLRequest& request, VerdictCallback done) override;
  void OnStartTransaction(const net::URLRequest& request) override;
  void OnHeadersReceived(const net::URLRequest& request, VerdictCallback done) override;
  void OnBeforeRedirect(const net::URLRequest& request, const GURL& new_location) override;
  void OnResponseStarted(const net::URLRequest& request) override;
  void OnCompleted(const net::URLRequest& request, int result) override;

 private:
  using Event = WebRequestRouter::Event;
  // The application's part of a stage, given the extensions' answer.
  using RuntimeStep = std::function<void(const net::URLRequest&, const WebRequestRouter::Response&,
                                         VerdictCallback)>;

  struct Pending {
    const net::URLRequest* request;
    VerdictCallback done;
  };

  void RunBlockingStage(Event event, const net::URLRequest& request, VerdictCallback done,
                        RuntimeStep runtime_step);
  void Notify(Event event, const net::URLRequest& request, base::Value extra = {});

  // ostrel::OstrelNetworkDelegate:
  Interests ExtraInterests() const override;
  // WebRequestRouter::Observer:
  void OnListenersChanged() override { UpdateInterests(); }

  content::BrowserContext& context_;
  // By request, those that wait for extensions at a stage.
  std::map<uint64_t, Pending> pending_;
  base::Lifetime lifetime_;
};

}  // namespace extensions
