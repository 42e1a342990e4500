/*
 * Schemes are gathered in two global lists, which RegisterCustomSchemes hands to Qt, so both must
 * be filled before it runs.
 */
#include "platform/content/custom_schemes.h"

#include <QWebEngineUrlScheme>
#include <algorithm>
#include <set>

#include "platform/base/gurl.h"
#include "platform/net/url_request_job_factory.h"

namespace content {
namespace {

std::set<std::string> g_standard_schemes;
std::vector<std::string> g_service_worker_schemes;

}  // namespace

void AddStandardScheme(const std::string& scheme) {
  if (!net::IsCustomScheme(scheme)) return;
  GURL::AddStandardScheme(scheme);
  g_standard_schemes.insert(scheme);
}

void SetServiceWorkerSchemes(std::vector<std::string> schemes) {
  g_service_worker_schemes = std::move(schemes);
}

// Qt has to know its schemes before its web engine starts.
void RegisterCustomSchemes() {
  using enum QWebEngineUrlScheme::Flag;
  // A name listed only for service workers is not registered, since the loop goes over the
  // standard ones. One in both lists also becomes secure.
  for (const std::string& name : g_standard_schemes) {
    QWebEngineUrlScheme scheme(QByteArray::fromStdString(name));
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setFlags(std::ranges::count(g_service_worker_schemes, name)
                        ? CorsEnabled | SecureScheme | ServiceWorkersAllowed
                        : CorsEnabled);
    QWebEngineUrlScheme::registerScheme(scheme);
  }
}

}  // namespace content
