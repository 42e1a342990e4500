#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/observer_list.h"
#include "platform/base/values.h"
#include "platform/content/extension_contexts.h"
#include "platform/extensions/url_pattern.h"

namespace net {
class URLRequest;
}

namespace extensions {

// Shows the stages of a context's requests to the webRequest listeners of extensions that may see
// them, and gathers what the blocking ones decide.
class WebRequestRouter {
 public:
  enum class Event {
    kBeforeRequest,
    kBeforeSendHeaders,
    kSendHeaders,
    kHeadersReceived,
    kBeforeRedirect,
    kResponseStarted,
    kCompleted,
    kErrorOccurred,
  };

  // What the blocking listeners decided, the first of them winning on each point.
  struct Response {
    bool cancel = false;
    GURL redirect_url;
    std::optional<base::Value> request_headers;   // [{name, value}]
    std::optional<base::Value> response_headers;  // [{name, value}]
  };
  using Done = std::function<void(Response)>;

  // Hears when the set of events that somebody listens to changes.
  class Observer {
   public:
    virtual void OnListenersChanged() = 0;

   protected:
    ~Observer() = default;
  };

  static WebRequestRouter& Get();

  // Whether an extension of the base context listens to the event; with `blocking`, and blocks.
  bool HasListeners(content::BrowserContext& context, Event event, bool blocking = false) const;

  // Tells the listeners that may see `request`, and runs `done` once the blocking ones have all
  // answered: at once when there are none. `details` are what every event shows.
  void Dispatch(content::BrowserContext& context, Event event, const net::URLRequest& request,
                base::Value details, Done done);

  // From the contexts: "webRequest.addListener" with (event name, filter, extra info, listener id).
  void AddListener(const std::shared_ptr<content::ExtensionContext>& context,
                   const base::Value& args);
  void RemoveListener(content::ExtensionContext& context, int listener_id);
  void Reply(content::ExtensionContext& context, int blocking_id, const base::Value& response);
  void ContextGone(content::ExtensionContext& context);

  void AddObserver(Observer* observer) { observers_.AddObserver(observer); }
  void RemoveObserver(Observer* observer) { observers_.RemoveObserver(observer); }

 private:
  struct Listener {
    std::weak_ptr<content::ExtensionContext> context;
    content::ExtensionContext* context_key = nullptr;
    content::BrowserContext* base = nullptr;
    std::string extension_id;
    Event event;
    int id = 0;
    std::vector<URLPattern> urls;
    std::vector<std::string> types;
    bool blocking = false;
    bool wants_request_headers = false;
    bool wants_response_headers = false;
  };
  struct Blocked {
    std::vector<content::ExtensionContext*> waiting;
    Response response;
    Done done;
  };

  bool MaySee(const Listener& listener, const net::URLRequest& request,
              content::BrowserContext& context) const;
  void Finish(int blocking_id);
  void Changed() { observers_.Notify(&Observer::OnListenersChanged); }

  std::vector<Listener> listeners_;
  std::map<int, Blocked> blocked_;
  int last_blocking_id_ = 0;
  base::ObserverList<Observer> observers_;
};

}  // namespace extensions
