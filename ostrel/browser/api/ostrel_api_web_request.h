#pragma once

#include <functional>
#include <list>
#include <optional>

#include "ostrel/browser/api/trackable_object.h"
#include "ostrel/browser/net/ostrel_network_delegate.h"
#include "ostrel/browser/ostrel_browser_context.h"
#include "platform/net/url_fetcher.h"
#include "vexbind/nullable.h"

namespace ostrel::api {

// Lets scripts listen to the requests of one session, and make requests in it. The listeners are
// kept by the session's network delegate.
class WebRequest : public TrackableObject<WebRequest> {
 public:
  static constexpr char kClassName[] = "WebRequest";

  static void BuildPrototype(vexbind::ObjectTemplateBuilder& prototype);
  static vexbind::Handle<WebRequest> Create(v8::Isolate* isolate,
                                            OstrelBrowserContext& browser_context);

  explicit WebRequest(OstrelBrowserContext& browser_context) : browser_context_(browser_context) {}

 private:
  using ResponseEvent = OstrelNetworkDelegate::ResponseEventKind;
  using SimpleEvent = OstrelNetworkDelegate::SimpleEventKind;
  using Filter = std::optional<vexbind::Dictionary>;
  static constexpr char kNotAListener[] = "Must pass null or a Function";
  template <typename Function>
  using Listener = vexbind::Nullable<Function, kNotAListener, vexbind::Error>;
  using FetchCallback = std::function<void(base::Value error, vexbind::Dictionary response,
                                           v8::Local<v8::Value> body)>;

  // vexbind::WrappableBase:
  void WillDestroy() override { fetchers_.clear(); }

  template <ResponseEvent kEvent>
  void SetResponseListener(Filter filter,
                           Listener<OstrelNetworkDelegate::ResponseListener> listener);
  template <SimpleEvent kEvent>
  void SetSimpleListener(Filter filter, Listener<OstrelNetworkDelegate::SimpleListener> listener);
  void HandleBehaviorChanged();

  void Fetch(std::optional<GURL> url, std::optional<vexbind::Dictionary> options,
             std::optional<FetchCallback> done);
  void OnURLFetchComplete(const FetchCallback& done, const net::URLFetcher::Result& result);

  OstrelBrowserContext& browser_context_;
  std::list<std::optional<net::URLFetcher>> fetchers_;
};

}  // namespace ostrel::api
