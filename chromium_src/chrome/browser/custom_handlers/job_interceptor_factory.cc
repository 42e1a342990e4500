/*
 * Gives the job factory one interceptor for each custom scheme that has a web handler, and builds
 * the whole set anew on each registry change. A request then gets a RedirectJob, which sends it on
 * to the site's URL.
 */
#include "chromium_src/chrome/browser/custom_handlers/job_interceptor_factory.h"

namespace {

class RedirectJob : public net::URLRequestJob {
 public:
  RedirectJob(net::URLRequest& request, GURL location)
      : URLRequestJob(request), location_(std::move(location)) {}

  void Start() override { NotifyHeadersComplete(net::MakeInternalRedirect(location_)); }
  void Read() override { NotifyDone(net::OK); }

 private:
  const GURL location_;
};

class Interceptor : public net::ProtocolHandler {
 public:
  explicit Interceptor(::ProtocolHandler site) : site_(std::move(site)) {}

  std::unique_ptr<net::URLRequestJob> CreateJob(net::URLRequest& request) const override {
    return std::make_unique<RedirectJob>(request, site_.TranslateUrl(request.url()));
  }

 private:
  // A copy, so a later change in the registry takes effect through a new Interceptor.
  const ::ProtocolHandler site_;
};

}  // namespace

JobInterceptorFactory::JobInterceptorFactory(ProtocolHandlerRegistry& registry,
                                             net::URLRequestJobFactory& job_factory) {
  // Holds references, so the registry and the job factory must outlive the subscription.
  const auto update = [&registry, &job_factory] {
    net::URLRequestJobFactory::Handlers interceptors;
    for (const std::string& scheme : registry.GetRegisteredProtocols()) {
      // A scheme can be registered and yet have no default, after a denial for instance.
      if (net::IsCustomScheme(scheme) && registry.IsHandledProtocol(scheme))
        interceptors[scheme] = std::make_unique<Interceptor>(registry.GetHandlerFor(scheme));
    }
    job_factory.SetInterceptors(std::move(interceptors));
  };
  subscription_ = registry.OnChanged(update);
  update();
}
