#pragma once

#include <functional>
#include <map>
#include <vector>

#include "ostrel/common/vexbind_converters/answer_converter.h"
#include "platform/base/lifetime.h"
#include "platform/base/values.h"
#include "platform/extensions/url_pattern.h"
#include "platform/net/network_delegate.h"

namespace ostrel {

// Shows the stages of a context's requests to the application's listeners, and turns their answers
// into verdicts. Listeners run from tasks of their own, unless the request cannot wait.
class OstrelNetworkDelegate : public net::NetworkDelegate {
 public:
  // The request waits for the listener's answer.
  enum class ResponseEventKind { kBeforeRequest, kBeforeSendHeaders, kHeadersReceived };
  enum class SimpleEventKind {
    kSendHeaders,
    kBeforeRedirect,
    kResponseStarted,
    kCompleted,
    kErrorOccurred,
  };

  using URLPatterns = std::vector<extensions::URLPattern>;  // None means every URL.
  using ResponseCallback = Answer<const base::DictionaryValue&>;
  using ResponseListener =
      std::function<void(const base::DictionaryValue& details, ResponseCallback)>;
  using SimpleListener = std::function<void(const base::DictionaryValue& details)>;

  // Each kind has at most one listener; null removes it.
  void SetResponseListener(ResponseEventKind kind, URLPatterns patterns, ResponseListener listener);
  void SetSimpleListener(SimpleEventKind kind, URLPatterns patterns, SimpleListener listener);

  // net::NetworkDelegate:
  void OnBeforeURLRequest(const net::URLRequest& request, VerdictCallback done) override;
  void OnBeforeStartTransaction(const net::URLRequest& request, VerdictCallback done) override;
  void OnStartTransaction(const net::URLRequest& request) override;
  void OnHeadersReceived(const net::URLRequest& request, VerdictCallback done) override;
  void OnBeforeRedirect(const net::URLRequest& request, const GURL& new_location) override;
  void OnResponseStarted(const net::URLRequest& request) override;
  void OnCompleted(const net::URLRequest& request, int result) override;

 protected:
  // What a derived delegate wants to hear of besides; tell UpdateInterests when that changes.
  virtual Interests ExtraInterests() const { return {}; }
  void UpdateInterests();

 private:
  template <typename Listener>
  struct ListenerEntry {
    URLPatterns patterns;
    Listener listener;
  };
  // Adds what an event shows beyond the fields that all have.
  using DetailsFiller = std::function<void(base::DictionaryValue&, const net::URLRequest&)>;
  using AnswerReader = std::function<Verdict(const base::DictionaryValue& answer)>;

  void HandleResponseEvent(ResponseEventKind kind, const net::URLRequest& request,
                           const DetailsFiller& fill, AnswerReader read, VerdictCallback done);
  void HandleSimpleEvent(SimpleEventKind kind, const net::URLRequest& request,
                         const DetailsFiller& fill);

  std::map<ResponseEventKind, ListenerEntry<ResponseListener>> response_listeners_;
  std::map<SimpleEventKind, ListenerEntry<SimpleListener>> simple_listeners_;
  base::Lifetime lifetime_;
};

}  // namespace ostrel
