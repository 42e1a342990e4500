#include "ostrel/browser/api/ostrel_api_protocol.h"

#include "chromium_src/chrome/browser/custom_handlers/protocol_handler_registry_factory.h"
#include "ostrel/browser/browser.h"
#include "ostrel/browser/net/url_request_buffer_job.h"
#include "ostrel/browser/net/url_request_fetch_job.h"
#include "ostrel/browser/net/url_request_string_job.h"
#include "ostrel/common/native_module.h"
#include "ostrel/common/vexbind_converters/value_converter.h"
#include "platform/base/command_line.h"
#include "platform/base/strings.h"
#include "platform/content/custom_schemes.h"

namespace ostrel::api {
namespace {

std::vector<std::string> g_standard_schemes;

template <typename RequestJob>
class CustomProtocolHandler : public net::ProtocolHandler {
 public:
  explicit CustomProtocolHandler(JavaScriptHandler handler) : handler_(std::move(handler)) {}

  std::unique_ptr<net::URLRequestJob> CreateJob(net::URLRequest& request) const override {
    return std::make_unique<RequestJob>(request, handler_);
  }

 private:
  const JavaScriptHandler handler_;
};

void RegisterStandardSchemes(std::vector<std::string> schemes) {
  if (Browser::Get().is_ready())
    throw vexbind::Error("protocol.registerStandardSchemes should be called before app is ready");
  // They become one of the engine's switches, which a NUL would cut short.
  for (const std::string& scheme : schemes) {
    if (scheme.find('\0') != std::string::npos)
      throw vexbind::TypeError("A scheme cannot contain a NUL character");
  }
  for (const std::string& scheme : schemes) content::AddStandardScheme(scheme);
  base::CommandLine::ForCurrentProcess().AppendSwitch("standard-schemes", base::Join(schemes, ","));
  g_standard_schemes = std::move(schemes);
}

void Initialize(vexbind::Dictionary& exports) {
  exports.SetMethod("registerStandardSchemes", &RegisterStandardSchemes)
      .SetMethod("getStandardSchemes", &Protocol::GetStandardSchemes);
}

const NativeModule kModule("ostrel_browser_protocol", &Initialize);

}  // namespace

void Protocol::BuildPrototype(vexbind::ObjectTemplateBuilder& prototype) {
  prototype.SetMethod("registerServiceWorkerSchemes", &Protocol::RegisterServiceWorkerSchemes)
      .SetMethod("registerStringProtocol", &Protocol::RegisterProtocol<URLRequestStringJob>)
      .SetMethod("registerBufferProtocol", &Protocol::RegisterProtocol<URLRequestBufferJob>)
      .SetMethod("registerHttpProtocol", &Protocol::RegisterProtocol<URLRequestFetchJob>)
      .SetMethod("unregisterProtocol", &Protocol::UnregisterProtocol)
      .SetMethod("isProtocolHandled", &Protocol::IsProtocolHandled)
      .SetMethod("isNavigatorProtocolHandled", &Protocol::IsNavigatorProtocolHandled)
      .SetMethod("getNavigatorHandlers", &Protocol::GetNavigatorHandlers)
      .SetMethod("registerNavigatorHandler", &Protocol::RegisterNavigatorHandler)
      .SetMethod("unregisterNavigatorHandler", &Protocol::UnregisterNavigatorHandler);
}

vexbind::Handle<Protocol> Protocol::Create(v8::Isolate* isolate,
                                           content::BrowserContext& browser_context) {
  return Init(isolate, std::make_unique<Protocol>(browser_context));
}

std::vector<std::string> Protocol::GetStandardSchemes() { return g_standard_schemes; }

const char* Protocol::ErrorCodeToString(ProtocolError error) {
  switch (error) {
    case ProtocolError::kRegistered:
      return "The scheme has been registered";
    case ProtocolError::kNotRegistered:
      return "The scheme has not been registered";
    default:
      return "Failed to manipulate protocol factory";
  }
}

void Protocol::RegisterServiceWorkerSchemes(std::vector<std::string> schemes) {
  content::SetServiceWorkerSchemes(std::move(schemes));
}

template <typename RequestJob>
void Protocol::RegisterProtocol(const std::string& scheme, JavaScriptHandler handler,
                                CompletionCallback done) {
  const bool is_taken = job_factory().SetProtocolHandler(
      scheme, std::make_unique<CustomProtocolHandler<RequestJob>>(std::move(handler)));
  Report(std::move(done), is_taken ? ProtocolError::kNone : ProtocolError::kRegistered);
}

void Protocol::UnregisterProtocol(const std::string& scheme, CompletionCallback done) {
  if (!job_factory().IsHandledProtocol(scheme))
    return Report(std::move(done), ProtocolError::kNotRegistered);
  const bool is_removed = job_factory().RemoveProtocolHandler(scheme);
  Report(std::move(done), is_removed ? ProtocolError::kNone : ProtocolError::kRefused);
}

void Protocol::IsProtocolHandled(const std::string& scheme, std::function<void(bool)> done) {
  base::UiThread().PostTask(
      std::bind_front(std::move(done), job_factory().IsHandledProtocol(scheme)));
}

void Protocol::Report(CompletionCallback done, ProtocolError error) {
  if (!done) return;
  const base::Task report = lifetime_.Guard([isolate = isolate(), done = std::move(*done), error] {
    const v8::HandleScope handles(isolate);
    if (error == ProtocolError::kNone) return done(v8::Null(isolate));
    done(v8::Exception::Error(vexbind::StringToV8(isolate, ErrorCodeToString(error))));
  });
  // Until the engine has taken the change, the session's pages could not rely on it.
  browser_context_.GetRequestContext().WhenChangesTaken(
      [report] { base::UiThread().PostTask(report); });
}

bool Protocol::IsNavigatorProtocolHandled(const std::string& scheme) {
  return registry().IsHandledProtocol(scheme);
}

base::ListValue Protocol::GetNavigatorHandlers() {
  base::ListValue handlers;
  for (const std::string& scheme : registry().GetRegisteredProtocols()) {
    const ProtocolHandler handler = registry().GetHandlerFor(scheme);
    handlers.push_back({{"protocol", handler.protocol()}, {"location", handler.url().spec()}});
  }
  return handlers;
}

void Protocol::RegisterNavigatorHandler(const std::string& scheme, const std::string& url) {
  registry().AcceptHandler({scheme, GURL(url)});
}

void Protocol::UnregisterNavigatorHandler(const std::string& scheme, const std::string& url) {
  registry().RemoveHandler({scheme, GURL(url)});
}

net::URLRequestJobFactory& Protocol::job_factory() const {
  return browser_context_.GetRequestContext().job_factory();
}

ProtocolHandlerRegistry& Protocol::registry() const {
  return ProtocolHandlerRegistryFactory::GetForBrowserContext(browser_context_);
}

}  // namespace ostrel::api
