/*
 * Answers requests for extensions' files, both under the extensions' own scheme and under the one
 * for web-accessible files. Both ways end in Serve, after the registered ExtensionResources has
 * decided from the URL and the initiator whether there is a resource. Contents already in memory
 * are sent at once; others are read on the file thread, and the job is answered when the result
 * comes back.
 */
#include "platform/content/qt/extensions/extension_scheme.h"

#include <QBuffer>
#include <QPointer>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>

#include "platform/base/files.h"
#include "platform/base/task_runner.h"
#include "platform/content/extension_resources.h"
#include "platform/content/qt/engine_profile.h"
#include "platform/net/mime_types.h"

namespace content {
namespace {

// Null until Register is called; until then each request is refused.
ExtensionResources* g_resources = nullptr;

// Files that pages load whole; a bigger one is refused rather than held in memory.
constexpr size_t kMaxResourceSize = 64 << 20;

// Without contents, the read has failed and the job is refused.
struct ReadResult {
  std::optional<std::string> contents;
  std::string mime_type;
};

ReadResult Read(const ExtensionResource& resource) {
  // Yields nothing for a path that does not resolve inside the extension's folder, and the request
  // then ends like one for a missing file.
  const auto path = base::ResolveInside(resource.folder, resource.relative_path);
  if (!path) return {};
  base::ReadFileResult read = base::ReadFile(*path, kMaxResourceSize);
  if (!read.contents) return {};
  return {std::move(read.contents), net::GetMimeTypeFromFile(*path)};
}

// A fetch() would wait for ever for a job that has failed, but does fail on this redirect.
void Refuse(QWebEngineUrlRequestJob& job) {
  if (job.initiator().isEmpty()) return job.fail(QWebEngineUrlRequestJob::UrlNotFound);
  job.redirect(QUrl("about:blank#blocked"));
}

void Reply(QWebEngineUrlRequestJob& job, const std::string& contents, const std::string& type) {
  // The job is the buffer's parent, so the body lasts as long as the job that reads from it and is
  // deleted with it.
  auto* body = new QBuffer(&job);
  body->setData(contents.data(), contents.size());
  job.reply(type.empty() ? "application/octet-stream" : type.c_str(), body);
}

// Answers what `resource` names, from the file thread.
void Serve(QWebEngineUrlRequestJob& job, const std::optional<ExtensionResource>& resource) {
  if (!resource) return Refuse(job);
  if (resource->contents) return Reply(job, *resource->contents, resource->mime_type);
  base::PostTaskAndReply(
      base::FileThread(), [resource = *resource] { return Read(resource); },
      [job = QPointer(&job)](ReadResult result) {
        // The job can be deleted while the file is being read, for instance when its page goes;
        // the QPointer is null then.
        if (!job) return;
        if (!result.contents) return Refuse(*job);
        Reply(*job, *result.contents, result.mime_type);
      });
}

}  // namespace

void ExtensionResources::Register(ExtensionResources& resources) { g_resources = &resources; }
ExtensionResources* ExtensionResources::Get() { return g_resources; }

void ServeExtensionResource(EngineProfile& profile, QWebEngineUrlRequestJob& job,
                            bool is_awaited_by_application) {
  const GURL url(job.requestUrl().toEncoded().toStdString());
  // A load without an initiator that nobody waits for is a server's redirect: a foreign page.
  std::optional<GURL> initiator;
  // GetResource can get three things: the initiator's URL if there is one, nothing if the
  // application awaits the load, and an empty URL for a foreign page that cannot be named.
  if (!job.initiator().isEmpty())
    initiator = GURL(job.initiator().toEncoded().toStdString());
  else if (!is_awaited_by_application)
    initiator = GURL();
  Serve(job,
        g_resources ? g_resources->GetResource(profile.context(), url, initiator) : std::nullopt);
}

WebAccessibleResources::WebAccessibleResources() {
  QWebEngineUrlScheme scheme(kWebAccessibleScheme);
  // With this syntax the host alone makes the origin, so each extension id has an origin of its
  // own.
  scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
  // These let secure pages load the files, let fetch() ask for them under CORS, and keep a page's
  // content security policy from blocking them.
  scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled |
                  QWebEngineUrlScheme::ContentSecurityPolicyIgnored);
  // Qt accepts schemes only before the engine starts, so this object must be made before the first
  // profile.
  QWebEngineUrlScheme::registerScheme(scheme);
}

namespace {

// Every asker is a stranger to it.
class WebAccessibleSchemeHandler : public QWebEngineUrlSchemeHandler {
 public:
  static constexpr std::string_view kUserDataKey = "WebAccessibleSchemeHandler";

  explicit WebAccessibleSchemeHandler(EngineProfile& profile) : profile_(profile) {}

 private:
  void requestStarted(QWebEngineUrlRequestJob* job) override {
    std::string url = job->requestUrl().toEncoded().toStdString();
    // Only the scheme is exchanged; the host, path and query stay as they were, so the lookup sees
    // an ordinary extension URL.
    url.replace(0, std::string_view(kWebAccessibleScheme).size(), "chrome-extension");
    Serve(*job, g_resources ? g_resources->GetResource(profile_.context(), GURL(url), GURL())
                            : std::nullopt);
  }

  EngineProfile& profile_;
};

}  // namespace

void WebAccessibleResources::ProfileCreated(EngineProfile& profile) {
  // Qt does not take ownership of the handler, so the profile's user data keeps it.
  profile.qt_profile().installUrlSchemeHandler(
      kWebAccessibleScheme,
      &profile.SetUserData(std::make_unique<WebAccessibleSchemeHandler>(profile)));
}

}  // namespace content
