/*
 * Answers the engine's requests for privileged pages with data from the source that the registered
 * factory names for the URL. Without a factory or a source the job fails as not found, before its
 * initiator is looked at.
 */
#include "platform/content/qt/privileged_scheme_handler.h"

#include <QBuffer>
#include <QPointer>
#include <QWebEngineUrlRequestJob>

#include "platform/content/qt/privileged_url.h"
#include "platform/content/web_ui_controller_factory.h"

namespace content {
namespace {

WebUIControllerFactory* g_factory = nullptr;

// Only the application's own loads have no initiator. That of an opaque origin is "null".
bool IsTrusted(const QUrl& initiator) {
  return initiator.isEmpty() || IsPrivilegedAlias(initiator.toEncoded().data());
}

}  // namespace

void WebUIControllerFactory::RegisterFactory(WebUIControllerFactory& factory) {
  g_factory = &factory;
}

void PrivilegedSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) {
  // The factory is asked by the public URL, since the alias is known to the engine alone.
  const GURL url(FromEngineUrl(job->requestUrl().toEncoded().data()));
  URLDataSource* const source = g_factory ? g_factory->GetDataSourceForURL(url) : nullptr;
  if (!source) return job->fail(QWebEngineUrlRequestJob::UrlNotFound);
  if (!IsTrusted(job->initiator())) return job->fail(QWebEngineUrlRequestJob::RequestDenied);

  // Drops the leading slash: "/a/b.js" becomes "a/b.js".
  const std::string path = url.PathForRequest().substr(1);
  const QByteArray type = QByteArray::fromStdString(source->GetMimeType(path));
  // The data may arrive after the engine has deleted the job, which the QPointer then shows.
  source->StartDataRequest(path, [job = QPointer(job), type](std::string data) {
    if (!job) return;
    auto* body = new QBuffer(job);
    body->setData(data.data(), data.size());
    job->reply(type, body);
  });
}

}  // namespace content
