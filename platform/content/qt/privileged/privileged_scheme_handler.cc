#include "platform/content/qt/privileged/privileged_scheme_handler.h"

#include <QBuffer>
#include <QPointer>
#include <QWebEngineUrlRequestJob>
#include <algorithm>

#include "platform/content/qt/engine.h"
#include "platform/content/qt/engine_profile.h"
#include "platform/content/qt/extensions/extension_scheme.h"
#include "platform/content/qt/page/engine_page.h"
#include "platform/content/qt/page/page_history.h"
#include "platform/content/qt/privileged/privileged_url.h"
#include "platform/content/web_ui_controller_factory.h"

namespace content {
namespace {

WebUIControllerFactory* g_factory = nullptr;

void Refuse(QWebEngineUrlRequestJob& job) {
  if (job.initiator().isEmpty()) return job.fail(QWebEngineUrlRequestJob::UrlNotFound);
  // A fetch() would wait for ever for a job that has failed, but does fail on this redirect.
  job.redirect(QUrl("about:blank#blocked"));
}

}  // namespace

void WebUIControllerFactory::RegisterFactory(WebUIControllerFactory& factory) {
  g_factory = &factory;
}

PrivilegedSchemeHandler& PrivilegedSchemeHandler::Of(EngineProfile& profile) {
  return *profile.GetUserData<PrivilegedSchemeHandler>();
}

// The job, if there is one, normally comes within a round trip. Should it come later, it still
// has to be a load that the application awaits.
void PrivilegedSchemeHandler::RefuseRedirect(const GURL& url) {
  const auto refusal = refused_redirects_.emplace(url.GetWithoutRef().spec(), ++last_refusal_);
  Engine::Get().AfterRoundTrip([self = QPointer(this), key = refusal->first, id = refusal->second] {
    Engine::Get().AfterRoundTrip([self, key, id] {
      if (!self) return;
      const auto [first, end] = self->refused_redirects_.equal_range(key);
      const auto found =
          std::find_if(first, end, [id](const auto& entry) { return entry.second == id; });
      if (found != end) self->refused_redirects_.erase(found);
    });
  });
}

// A load without an initiator may also be a server's redirect, or a link or file that was
// dropped on a page. Only a privileged page's own, or one that the application is waiting for,
// is trusted; an opaque origin's initiator is "null".
bool PrivilegedSchemeHandler::IsAwaitedByApplication(const GURL& url) const {
  const GURL wanted = GURL(FromEngineUrl(url.spec())).GetWithoutRef();
  return std::ranges::any_of(profile_.pages(), [&](const EnginePage* page) {
    const NavigationEntry* const entry = page->history().GetPendingEntry();
    return entry && entry->url.GetWithoutRef() == wanted;
  });
}

void PrivilegedSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) {
  const GURL engine_url(job->requestUrl().toEncoded().toStdString());
  if (!IsPrivilegedAlias(engine_url.spec())) {
    return ServeExtensionResource(profile_, *job,
                                  job->initiator().isEmpty() && IsAwaitedByApplication(engine_url));
  }
  const GURL url(FromEngineUrl(engine_url.spec()));
  URLDataSource* const source = g_factory ? g_factory->GetDataSourceForURL(url) : nullptr;
  const QUrl initiator = job->initiator();
  const bool is_trusted = initiator.isEmpty() ? IsAwaitedByApplication(engine_url)
                                              : IsPrivilegedAlias(initiator.toEncoded().data());
  if (!source || !is_trusted) return Refuse(*job);

  const std::string path = url.PathForRequest().substr(1);
  // By then PrivilegedPages has told of a navigation that was redirected here.
  Engine::Get().AfterRoundTrip([self = QPointer(this), source, path, job = QPointer(job),
                                is_navigation = initiator.isEmpty(),
                                key = engine_url.GetWithoutRef().spec()] {
    if (!self || !job) return;
    if (const auto refused = self->refused_redirects_.find(key);
        is_navigation && refused != self->refused_redirects_.end()) {
      self->refused_redirects_.erase(refused);
      return Refuse(*job);
    }
    source->StartDataRequest(path, [job, type = source->GetMimeType(path)](std::string data) {
      if (!job) return;
      auto* body = new QBuffer(job);
      body->setData(data.data(), data.size());
      job->reply(type.c_str(), body);
    });
  });
}

}  // namespace content
