#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ostrel/browser/api/trackable_object.h"
#include "ostrel/browser/net/js_asker.h"
#include "platform/base/lifetime.h"
#include "platform/content/browser_context.h"
#include "platform/net/url_request_job_factory.h"

class ProtocolHandlerRegistry;

namespace ostrel::api {

// Lets scripts serve URL schemes in one session, and edit the handlers that web sites have
// registered in it. A change holds at once and is reported from a later task.
class Protocol : public TrackableObject<Protocol> {
 public:
  static constexpr char kClassName[] = "Protocol";

  static void BuildPrototype(vexbind::ObjectTemplateBuilder& prototype);
  static vexbind::Handle<Protocol> Create(v8::Isolate* isolate,
                                          content::BrowserContext& browser_context);

  static std::vector<std::string> GetStandardSchemes();

  explicit Protocol(content::BrowserContext& browser_context) : browser_context_(browser_context) {}

 private:
  enum class ProtocolError { kNone, kRefused, kRegistered, kNotRegistered };
  using CompletionCallback = std::optional<std::function<void(v8::Local<v8::Value> error)>>;

  static const char* ErrorCodeToString(ProtocolError error);

  // vexbind::WrappableBase:
  void WillDestroy() override { lifetime_.Invalidate(); }

  void RegisterServiceWorkerSchemes(std::vector<std::string> schemes);
  template <typename RequestJob>
  void RegisterProtocol(const std::string& scheme, JavaScriptHandler handler,
                        CompletionCallback done);
  void UnregisterProtocol(const std::string& scheme, CompletionCallback done);
  void IsProtocolHandled(const std::string& scheme, std::function<void(bool)> done);
  void Report(CompletionCallback done, ProtocolError error);

  bool IsNavigatorProtocolHandled(const std::string& scheme);
  base::ListValue GetNavigatorHandlers();
  void RegisterNavigatorHandler(const std::string& scheme, const std::string& url);
  void UnregisterNavigatorHandler(const std::string& scheme, const std::string& url);

  net::URLRequestJobFactory& job_factory() const;
  ProtocolHandlerRegistry& registry() const;

  content::BrowserContext& browser_context_;
  base::Lifetime lifetime_;
};

}  // namespace ostrel::api
