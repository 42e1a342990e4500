#include "platform/content/qt/network/certificates.h"

#include <QWebEngineCertificateError>
#include <QWebEngineClientCertificateSelection>

#include "platform/content/browser_context.h"
#include "platform/content/content_browser_client.h"
#include "platform/content/page_requests.h"
#include "platform/content/qt/conversions.h"
#include "platform/content/qt/page/engine_page.h"
#include "platform/content/qt/page/resource_tracker.h"
#include "platform/net/cert_verifier.h"
#include "platform/net/url_request_context.h"

namespace content {
namespace {

using Result = CertificateRequestResult;

net::X509Certificate ToCertificate(const QSslCertificate& certificate) {
  return net::X509Certificate::FromDer(certificate.toDer().toStdString())
      .value_or(net::X509Certificate());
}

// The engine must get no answer for a page that has gone, and none from a script's stack.
template <typename Answer>
std::function<void(Answer)> InOrder(EnginePage& page, std::function<void(Answer)> give) {
  return [page = page.GetWeakPtr(), give](Answer answer) {
    if (!page.expired()) page.lock()->RunInOrder([give, answer] { give(answer); });
  };
}

CertificateError Describe(EnginePage& page, const QWebEngineCertificateError& question) {
  CertificateError error{.url = ToGURL(question.url()),
                         .net_error = question.type(),
                         .certificate = ToCertificate(question.certificateChain().value(0)),
                         .overridable = question.isOverridable()};
  if (const ResourceResponse* request = page.resources().FindPendingRequest(error.url))
    error.resource_type = request->type;
  // Errors of these kinds can be overridden unless the host forbids it.
  error.strict_enforcement = !error.overridable &&
                             error.net_error <= net::ERR_CERT_COMMON_NAME_INVALID &&
                             error.net_error >= net::ERR_CERT_AUTHORITY_INVALID;
  return error;
}

net::CertVerifier::Appeal MakeAppeal(const CertificateError& error) {
  return [error](const net::RequestInfo& request, net::CertVerifier::ResultCallback done) {
    CertificateError repeated = error;
    repeated.url = request.url;
    repeated.resource_type = request.resource_type;
    GetBrowserClient().AllowCertificateError(GetRequestingPage(request), repeated,
                                             [done, net_error = error.net_error](Result result) {
                                               done(result == Result::kContinue ? net::OK
                                                    : result == Result::kCancel ? net::ERR_ABORTED
                                                                                : net_error);
                                             });
  };
}

void AskAboutError(EnginePage& page, QWebEngineCertificateError question) {
  const CertificateError error = Describe(page, question);
  const auto answer = InOrder<Result>(page, [&page, question, error](Result result) mutable {
    if (!error.overridable) return;
    if (result == Result::kContinue) return question.acceptCertificate();
    // Qt can only deny, which shows the error; a navigation is cancelled by stopping it.
    const auto& navigation = page.frames().main_frame().load.navigation;
    if (result == Result::kCancel && navigation &&
        navigation->url().GetWithoutRef() == error.url.GetWithoutRef())
      page.qt_page().triggerAction(QtPage::Stop);
    question.rejectCertificate();
  });

  net::CertVerifier* const verifier =
      page.GetBrowserContext().GetRequestContext().connection_settings().cert_verifier;
  if (!verifier || !verifier->has_procedure())
    return GetBrowserClient().AllowCertificateError(&page, error, answer);
  verifier->Overrule(error.url, error.certificate, MakeAppeal(error), [answer](int result) {
    answer(result == net::OK ? Result::kContinue : Result::kDeny);
  });
}

void AskForClientCertificate(EnginePage& page, QWebEngineClientCertificateSelection selection) {
  std::vector<net::X509Certificate> candidates;
  for (const QSslCertificate& certificate : selection.certificates())
    candidates.push_back(ToCertificate(certificate));

  const auto select = [selection, candidates](const net::X509Certificate& chosen) mutable {
    const auto found = std::ranges::find(candidates, chosen);
    if (found == candidates.end()) return selection.selectNone();
    selection.select(selection.certificates().at(found - candidates.begin()));
  };
  GetBrowserClient().SelectClientCertificate(
      &page, selection.host().authority(QUrl::FullyEncoded).toStdString(), candidates,
      InOrder<const net::X509Certificate&>(page, select));
}

}  // namespace

void Certificates::PageCreated(EnginePage& page) {
  QObject::connect(&page.qt_page(), &QtPage::certificateError,
                   [&page](QWebEngineCertificateError question) {
                     question.defer();
                     page.RunInOrder([&page, question] { AskAboutError(page, question); });
                   });
  QObject::connect(
      &page.qt_page(), &QtPage::selectClientCertificate,
      [&page](const QWebEngineClientCertificateSelection& selection) {
        page.RunInOrder([&page, selection] { AskForClientCertificate(page, selection); });
      });
}

}  // namespace content
