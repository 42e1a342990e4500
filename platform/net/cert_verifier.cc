#include "platform/net/cert_verifier.h"

#include "platform/net/url_request.h"
#include "platform/net/url_request_context.h"

namespace net {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::minutes kAcceptanceLifetime(1);

std::string ServerOf(const GURL& url) {
  return HostPortPair{url.host(), url.EffectiveIntPort()}.ToString();
}

}  // namespace

CertVerifier::CertVerifier(URLRequestContext& context) : context_(context) {
  context_.connection_settings().cert_verifier = this;
}

CertVerifier::~CertVerifier() { context_.connection_settings().cert_verifier = nullptr; }

void CertVerifier::SetProcedure(Procedure procedure) {
  procedure_ = std::move(procedure);
  procedure_lifetime_.Invalidate();
  accepted_.clear();
  UpdateGate();
}

void CertVerifier::UpdateGate() {
  decltype(URLRequestContext::Hooks::secure_gate) gate;
  if (procedure_ || !appeals_.empty()) {
    gate = lifetime_.Guard([this](const URLRequest& request, ResultCallback done) {
      // Scripts must not run inside the request's own step.
      base::UiThread().PostTask(
          lifetime_.Guard([this, info = request.info(), done] { Hold(info, done); }));
    });
  }
  context_.SetHook(&URLRequestContext::Hooks::secure_gate, std::move(gate));
}

const X509Certificate* CertVerifier::GetAccepted(const GURL& url) const {
  const auto found = accepted_.find(ServerOf(url));
  return found == accepted_.end() ? nullptr : &found->second.certificate;
}

void CertVerifier::Hold(const RequestInfo& request, ResultCallback done) {
  if (!procedure_) {
    const auto found = appeals_.find(request.url.host());
    if (found == appeals_.end()) return done(OK);
    return Appeal(found->second)(request,
                                 lifetime_.Guard([this, host = found->first, done](int result) {
                                   if (result == OK && appeals_.erase(host)) UpdateGate();
                                   done(result);
                                 }));
  }

  const std::string server = ServerOf(request.url);
  const auto known = accepted_.find(server);
  if (known != accepted_.end() && Clock::now() < known->second.expiry) return done(OK);

  Inquiry& inquiry = inquiries_[server];
  inquiry.waiters.push_back({request, std::move(done)});
  if (inquiry.handshake) return;
  inquiry.handshake = FetchServerCertificate(
      context_.connection_settings(), request.url,
      [this, server](const ServerCertificate& outcome) {
        // Nor inside libcurl's.
        base::UiThread().PostTask(
            lifetime_.Guard([this, server, outcome] { OnHandshakeDone(server, outcome); }));
      });
}

void CertVerifier::OnHandshakeDone(const std::string& server, const ServerCertificate& outcome) {
  const std::vector<Waiter> waiters = std::move(inquiries_.extract(server).mapped().waiters);
  const auto answer = [waiters](int result) {
    for (const Waiter& waiter : waiters) waiter.done(result);
  };
  auto start_over = lifetime_.Guard([this, waiters] {
    for (const Waiter& waiter : waiters) Hold(waiter.request, waiter.done);
  });

  const RequestInfo& request = waiters.front().request;
  if (!procedure_) return start_over();
  if (outcome.certificate) return Verify(request.url, *outcome.certificate, answer);

  const auto& request_login = context_.connection_settings().request_login;
  if (!outcome.proxy_challenge || !request_login) return answer(outcome.net_error);
  request_login(request, *outcome.proxy_challenge,
                [start_over, answer](std::optional<AuthCredentials> credentials) mutable {
                  credentials ? start_over() : answer(ERR_TUNNEL_CONNECTION_FAILED);
                });
}

void CertVerifier::Verify(const GURL& url, const X509Certificate& certificate,
                          ResultCallback done) {
  auto remember = procedure_lifetime_.Guard([this, server = ServerOf(url), certificate] {
    std::erase_if(accepted_, [](const auto& entry) {
      return entry.second.expiry + kAcceptanceLifetime < Clock::now();
    });
    accepted_.insert_or_assign(server, Acceptance{certificate, Clock::now() + kAcceptanceLifetime});
  });
  const Procedure procedure = procedure_;  // It may replace itself.
  procedure(url.HostNoBrackets(), certificate, [remember, done](int result) mutable {
    if (result == OK) remember();
    done(result);
  });
}

void CertVerifier::Overrule(const GURL& url, const X509Certificate& certificate, Appeal appeal,
                            ResultCallback done) {
  auto decided = lifetime_.Guard([this, host = url.host(), appeal, done](int result) {
    if (result == OK) {
      appeals_[host] = appeal;
      UpdateGate();
    }
    done(result);
  });
  const X509Certificate* const accepted = GetAccepted(url);
  if (accepted && *accepted == certificate) return decided(OK);
  Verify(url, certificate, decided);
}

}  // namespace net
