/*
 * Routes demands for credentials from a profile's network context to the embedder's delegate, and
 * refuses those that still reach a Qt page. Each profile owns a ProfileLogins, whose Ask serves
 * both the connection settings and the auth_required hook. The hook is set only once AllowLogins
 * has run, whether that comes before or after the profile is created.
 */
#include "platform/content/qt/network/logins.h"

#include <QAuthenticator>

#include "platform/content/browser_context.h"
#include "platform/content/content_browser_client.h"
#include "platform/content/page_requests.h"
#include "platform/content/qt/engine_profile.h"
#include "platform/content/qt/page/engine_page.h"
#include "platform/content/resource_dispatcher_host_delegate.h"
#include "platform/net/url_request.h"
#include "platform/net/url_request_context.h"

namespace content {
namespace {

bool g_logins_allowed = false;
// Allocated and never deleted, so subscriptions can still be dropped while the process's static
// objects are being destroyed.
auto& g_on_logins_allowed = *new base::CallbackList<>;

class ProfileLogins {
 public:
  static constexpr std::string_view kUserDataKey = "ProfileLogins";

  explicit ProfileLogins(net::URLRequestContext& context) : context_(context) {
    context_.connection_settings().request_login =
        lifetime_.Guard(std::bind_front(&ProfileLogins::Ask, this));
    // A profile created after AllowLogins has missed the notification and catches up through the
    // flag; an earlier one is reached by subscription_.
    if (g_logins_allowed) Intercept();
  }

 private:
  void Ask(const net::RequestInfo& request, const net::AuthChallengeInfo& challenge,
           net::AuthCallback done) {
    GetBrowserClient().GetResourceDispatcherHostDelegate().HandleAuthChallenge(
        GetRequestingPage(request), request, challenge,
        lifetime_.Guard([this, challenge, done](std::optional<net::AuthCredentials> answer) {
          auto& remembered = context_.connection_settings().proxy_credentials;
          // Keyed by host and port, so a new answer for the same proxy replaces the old one, while
          // a refusal leaves it in place.
          if (answer && challenge.is_proxy) remembered[{challenge.host, challenge.port}] = *answer;
          done(std::move(answer));
        }));
  }

  void Intercept() {
    context_.SetHook(
        &net::URLRequestContext::Hooks::auth_required,
        lifetime_.Guard(
            [this](const net::URLRequest& request, const net::AuthChallengeInfo& challenge,
                   net::AuthCallback done) { Ask(request.info(), challenge, std::move(done)); }));
  }

  net::URLRequestContext& context_;
  const base::Subscription subscription_ = g_on_logins_allowed.Add([this] { Intercept(); });
  base::Lifetime lifetime_;
};

}  // namespace

void AllowLogins() {
  // exchange returns the old value, so repeated calls notify nobody.
  if (!std::exchange(g_logins_allowed, true)) g_on_logins_allowed.Notify();
}

void Logins::ProfileCreated(EngineProfile& profile) {
  profile.SetUserData(std::make_unique<ProfileLogins>(profile.context().GetRequestContext()));
}

// Left alone, Qt would try an empty name and password over and over.
void Logins::PageCreated(EnginePage& page) {
  // Assigning a null QAuthenticator is how Qt is told to cancel. The lambda suits both signals
  // because Qt lets a slot take fewer arguments than the signal has.
  const auto refuse = [](const QUrl&, QAuthenticator* answer) { *answer = QAuthenticator(); };
  QObject::connect(&page.qt_page(), &QtPage::authenticationRequired, refuse);
  QObject::connect(&page.qt_page(), &QtPage::proxyAuthenticationRequired, refuse);
}

}  // namespace content
