/*
 * Turns Qt's download requests into EngineDownloads and adds what Qt leaves out: the
 * Content-Disposition header, the user gesture and the disposition asked for. Response headers,
 * navigations that did not commit and DownloadUrl leave notes under their URLs. ProfileDownloads
 * takes the header when a request arrives, but waits for a round trip to the engine before it
 * takes the cause and announces the download.
 */
#include "platform/content/qt/downloads.h"

#include <deque>

#include "platform/content/browser_context.h"
#include "platform/content/download_manager.h"
#include "platform/content/navigation_handle.h"
#include "platform/content/qt/conversions.h"
#include "platform/content/qt/engine.h"
#include "platform/content/qt/engine_download.h"
#include "platform/content/qt/engine_page.h"
#include "platform/content/qt/engine_profile.h"
#include "platform/net/filename_util.h"
#include "platform/net/url_request.h"
#include "platform/net/url_request_context.h"

namespace content {
namespace {

using TargetDisposition = DownloadItem::TargetDisposition;

// Qt tells little about a download, so the rest is noted beforehand, under its URL. Many notes are
// never asked for; only the latest are kept.
template <typename Note>
class NotesByUrl {
 public:
  // Taking the old note first keeps one note for each URL, makes it the newest, and frees its
  // slot, so a repeated URL pushes nothing else out. With 64 others there, a new URL drops the
  // oldest.
  void Put(const GURL& url, Note note) {
    Take(url);
    if (notes_.size() == kCapacity) notes_.pop_front();
    notes_.emplace_back(url.GetWithoutRef(), std::move(note));
  }

  // A note serves once. Fragments are ignored here and in Put, so a note under "/a#x" is found by
  // "/a#y".
  std::optional<Note> Take(const GURL& url) {
    const auto found = std::ranges::find(notes_, url.GetWithoutRef(), &Entry::first);
    if (found == notes_.end()) return std::nullopt;
    Note note = std::move(found->second);
    notes_.erase(found);
    return note;
  }

 private:
  using Entry = std::pair<GURL, Note>;
  static constexpr size_t kCapacity = 64;

  std::deque<Entry> notes_;
};

struct ContentDispositions : NotesByUrl<std::string> {
  static constexpr std::string_view kUserDataKey = "ContentDispositions";
};

// What led a page to its downloads.
class DownloadCauses : public WebContentsObserver {
 public:
  static constexpr std::string_view kUserDataKey = "DownloadCauses";

  struct Cause {
    bool has_user_gesture = false;
    TargetDisposition disposition = TargetDisposition::kOverwrite;
  };

  explicit DownloadCauses(EnginePage& page) : WebContentsObserver(&page) {}

  // The gesture stays false for these. The URL is kept apart from its note because Take may need
  // it after a redirect.
  void AddRequest(const GURL& url, TargetDisposition disposition) {
    causes_.Put(url, {.disposition = disposition});
    last_requested_ = url;
  }

  // A download that is known by no URL of ours has most likely been redirected.
  Cause Take(const GURL& url) {
    // If "/get" was requested and the download arrives as "/file.zip", the first look-up fails and
    // the second finds the note for "/get". If that has been taken too, the default cause is used.
    const std::optional<Cause> cause = causes_.Take(url);
    return cause ? *cause : causes_.Take(last_requested_).value_or(Cause());
  }

 private:
  // A navigation that turns into a download ends without committing.
  void DidFinishNavigation(const NavigationHandle& navigation) override {
    // Plain failures are noted as well, since nothing here tells them from downloads. The
    // disposition keeps its default, kOverwrite.
    if (!navigation.has_committed) causes_.Put(navigation.url(), {navigation.has_user_gesture});
  }

  NotesByUrl<Cause> causes_;
  GURL last_requested_;
};

class ProfileDownloads {
 public:
  static constexpr std::string_view kUserDataKey = "ProfileDownloads";

  explicit ProfileDownloads(EngineProfile& profile)
      : profile_(profile), manager_(DownloadManager::Get(profile.context())) {
    QObject::connect(&profile.qt_profile(), &QWebEngineProfile::downloadRequested, &receiver_,
                     [this](QWebEngineDownloadRequest* request) {
                       if (!request->isSavePageDownload()) Accept(*request);
                     });
  }

  ~ProfileDownloads() { manager_.RemoveAll(); }

 private:
  // An id whose EngineDownload is still alive goes back to that object and is not announced again.
  // The map holds weak pointers, so it keeps no download alive, and dead entries are swept at each
  // request.
  void Accept(QWebEngineDownloadRequest& request) {
    std::erase_if(by_engine_id_, [](const auto& entry) { return entry.second.expired(); });
    std::weak_ptr<EngineDownload>& known = by_engine_id_[request.id()];
    if (const auto download = known.lock()) return download->Accept(request);

    const auto download =
        std::make_shared<EngineDownload>(manager_, Describe(request), PageOf(request));
    download->Accept(request);
    known = unannounced_.emplace_back(download);
    // Each new download adds one entry to the queue and starts one round trip, so AnnounceOldest
    // always finds an entry. It relies on the round trips ending in the order they began. The
    // delay gives the navigation behind the download time to end and leave its cause.
    Engine::Get().AfterRoundTrip(lifetime_.Guard([this] { AnnounceOldest(); }));
  }

  DownloadItem::Info Describe(const QWebEngineDownloadRequest& request) const {
    BrowserContext& context = profile_.context();
    DownloadItem::Info info{.id = context.GetDownloadManagerDelegate().GetNextId(),
                            .url = ToGURL(request.url()),
                            .mime_type = request.mimeType().toStdString()};
    info.file_name =
        net::GenerateFileName(request.suggestedFileName().toStdString(), info.mime_type);
    // Null unless WatchResponseHeaders has been called for this context.
    if (auto* const dispositions = context.GetUserData<ContentDispositions>())
      info.content_disposition = dispositions->Take(info.url).value_or("");
    return info;
  }

  // Empty when the request has no page or one that is not a QtPage.
  std::weak_ptr<EnginePage> PageOf(const QWebEngineDownloadRequest& request) const {
    auto* const qt_page = dynamic_cast<QtPage*>(request.page());
    return qt_page ? qt_page->engine_page().GetWeakPtr() : std::weak_ptr<EnginePage>();
  }

  void AnnounceOldest() {
    const std::shared_ptr<EngineDownload> download = std::move(unannounced_.front());
    unannounced_.pop_front();
    DownloadCauses::Cause cause;
    // The page may have closed during the round trip, and then the default cause stands. A page
    // that is still there has its DownloadCauses from PageCreated.
    if (const WebContents* page = download->GetWebContents())
      cause = page->GetUserData<DownloadCauses>()->Take(download->info().url);
    download->Announce(cause.has_user_gesture, cause.disposition);
  }

  EngineProfile& profile_;
  DownloadManager& manager_;
  std::deque<std::shared_ptr<EngineDownload>> unannounced_;
  std::map<uint32_t, std::weak_ptr<EngineDownload>> by_engine_id_;
  // The context object of the connection to the profile's signal: when it goes, so does the
  // connection, and no request reaches a destroyed object.
  QObject receiver_;
  base::Lifetime lifetime_;
};

}  // namespace

void Downloads::ProfileCreated(EngineProfile& profile) {
  profile.SetUserData(std::make_unique<ProfileDownloads>(profile));
}

void Downloads::PageCreated(EnginePage& page) {
  page.SetUserData(std::make_unique<DownloadCauses>(page));
}

void DownloadManager::DownloadUrl(WebContents& contents, const GURL& url,
                                  TargetDisposition disposition) {
  EnginePage& page = EnginePage::From(contents);
  // The cause is noted before Qt is asked, so it is in place by the time the download is
  // announced.
  page.RunInOrder([&page, url, disposition] {
    page.GetUserData<DownloadCauses>()->AddRequest(url, disposition);
    page.qt_page().download(ToQUrl(url));
  });
}

void DownloadManager::WatchResponseHeaders() {
  // The context's user data owns the notes, and the hook below keeps a bare reference to them, so
  // they must stay there as long as the hook can run.
  auto& dispositions = context_.SetUserData(std::make_unique<ContentDispositions>());
  context_.GetRequestContext().SetHook(
      &net::URLRequestContext::Hooks::document_response,
      [&dispositions](const net::URLRequest& request) {
        if (const auto value = request.response().headers->Get("Content-Disposition"))
          dispositions.Put(request.url(), *value);
      });
}

}  // namespace content
