#include "platform/content/qt/privileged/privileged_scheme_handler.h"

#include <QBuffer>
#include <QPointer>
#include <QWebEngineUrlRequestJob>

#include "platform/content/qt/engine.h"
#include "platform/content/qt/privileged/privileged_url.h"
#include "platform/content/web_ui_controller_factory.h"

namespace content {
namespace {

WebUIControllerFactory* g_factory = nullptr;

// Only the application's own loads have no initiator. That of an opaque origin is "null".
bool IsTrusted(const QUrl& initiator) {
  return initiator.isEmpty() || IsPrivilegedAlias(initiator.toEncoded().data());
}

void Refuse(QWebEngineUrlRequestJob& job) {
  if (job.initiator().isEmpty()) return job.fail(QWebEngineUrlRequestJob::UrlNotFound);
  // A fetch() would wait for ever for a job that has failed, but does fail on this redirect.
  job.redirect(QUrl("about:blank#blocked"));
}

}  // namespace

void WebUIControllerFactory::RegisterFactory(WebUIControllerFactory& factory) {
  g_factory = &factory;
}

void PrivilegedSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) {
  const GURL url(FromEngineUrl(job->requestUrl().toEncoded().data()));
  URLDataSource* const source = g_factory ? g_factory->GetDataSourceForURL(url) : nullptr;
  if (!source || !IsTrusted(job->initiator())) return Refuse(*job);

  const std::string path = url.PathForRequest().substr(1);
  // By then PrivilegedPages has stopped a navigation that was redirected here.
  Engine::Get().AfterRoundTrip([source, path, job = QPointer(job)] {
    source->StartDataRequest(path, [job, type = source->GetMimeType(path)](std::string data) {
      if (!job) return;
      auto* body = new QBuffer(job);
      body->setData(data.data(), data.size());
      job->reply(type.c_str(), body);
    });
  });
}

}  // namespace content
