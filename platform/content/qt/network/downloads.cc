/*
 * Each download signal of a profile becomes an EngineDownload, which is accepted at once but
 * announced only after a round trip to the engine. By then the announcement can draw on notes left
 * under the download's URL by three sources: the page's DevTools events, its failed navigations or
 * explicit requests, and the response headers. The notes live with the profile, the page and the
 * context respectively, and each is used up when it is taken. Missing notes are replaced by
 * defaults, so a download is announced even if nothing was noted about it.
 */
#include "platform/content/qt/network/downloads.h"

#include <deque>

#include "platform/content/browser_context.h"
#include "platform/content/download_manager.h"
#include "platform/content/navigation_handle.h"
#include "platform/content/qt/conversions.h"
#include "platform/content/qt/engine.h"
#include "platform/content/qt/engine_profile.h"
#include "platform/content/qt/network/engine_download.h"
#include "platform/content/qt/page/engine_page.h"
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
  // Several notes may stand under one URL, and Take gives them back in the order they came. With
  // 64 notes held, the next one pushes out the oldest, whatever its URL.
  void Add(const GURL& url, Note note) {
    if (notes_.size() == kCapacity) notes_.pop_front();
    notes_.emplace_back(url.GetWithoutRef(), std::move(note));
  }

  // The oldest.
  std::optional<Note> Take(const GURL& url) {
    // Both sides are stripped of the fragment, so a note added for "/file#a" is found for "/file".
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

  void AddRequest(const GURL& url, TargetDisposition disposition) {
    Note(url, {.disposition = disposition});
    last_requested_ = url;
  }

  // A download that is known by no URL of ours has most likely been redirected.
  Cause Take(const GURL& url) {
    const std::optional<Cause> cause = causes_.Take(url);
    // If "/a" was requested and the engine reports "/b" after a redirect, nothing is found under
    // "/b" and the note for "/a" is used. Without a note there either, the download counts as one
    // with no gesture that overwrites.
    return cause ? *cause : causes_.Take(last_requested_).value_or(Cause());
  }

 private:
  // A navigation that turns into a download ends without committing.
  void DidFinishNavigation(const NavigationHandle& navigation) override {
    if (!navigation.has_committed) Note(navigation.url(), {navigation.has_user_gesture});
  }

  void Note(const GURL& url, Cause cause) {
    // An earlier cause goes first, because Take would otherwise return that stale one. This keeps
    // at most one cause for each URL.
    causes_.Take(url);
    causes_.Add(url, cause);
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
                       if (!request->isSavePageDownload()) return Accept(*request);
                       // A save always has its page.
                       if (auto* const page = dynamic_cast<QtPage*>(request->page()))
                         return page->engine_page().TakeSaveDownload(*request);
                       request->cancel();
                     });
  }

  ~ProfileDownloads() { manager_.RemoveAll(); }

  void WillBegin(EnginePage& page, const base::Value& event) {
    starts_.Add(UrlAt(event, "url"), {page.GetWeakPtr(), TextAt(event, "suggestedFilename")});
  }

 private:
  // Not from QWebEngineDownloadRequest::page(), which crashes when there is none.
  struct Start {
    std::weak_ptr<EnginePage> page;
    std::string file_name;
  };

  void Accept(QWebEngineDownloadRequest& request) {
    // Entries whose download is gone are swept here, before the lookup below adds one for a new
    // id.
    std::erase_if(by_engine_id_, [](const auto& entry) { return entry.second.expired(); });
    std::weak_ptr<EngineDownload>& known = by_engine_id_[request.id()];
    // A download that starts again comes with the id it had, so the existing item takes the new
    // request and is not announced twice.
    if (const auto download = known.lock()) return download->Accept(request);

    const auto download = std::make_shared<EngineDownload>(
        manager_, profile_.context().GetDownloadManagerDelegate().GetNextId());
    download->Accept(request);
    // The map only observes; the queue is what keeps the download alive until it is announced.
    known = unannounced_.emplace_back(download);
    // The notes reach us by other ways than Qt's signal and may still be under way. Only the URL
    // and type are copied, as the request belongs to the download from here on.
    Engine::Get().AfterRoundTrip(lifetime_.Guard(
        [this, url = ToGURL(request.url()), mime_type = request.mimeType().toStdString()] {
          AnnounceOldest({.url = url, .mime_type = mime_type});
        }));
  }

  // Each accepted new download queues one item and one call of this, so the front of the queue is
  // the one that `info` describes as long as the calls run in the order they were posted.
  void AnnounceOldest(DownloadItem::Info info) {
    // Without a note the name comes from the URL and the page stays empty, which also leaves the
    // cause at its defaults below.
    const Start start =
        starts_.Take(info.url).value_or(Start{.file_name = info.url.ExtractFileName()});
    info.file_name = net::GenerateFileName(start.file_name, info.mime_type);
    if (auto* const dispositions = profile_.context().GetUserData<ContentDispositions>())
      info.content_disposition = dispositions->Take(info.url).value_or("");

    DownloadCauses::Cause cause;
    if (const EnginePage* page = start.page.lock().get())
      cause = page->GetUserData<DownloadCauses>()->Take(info.url);
    info.has_user_gesture = cause.has_user_gesture;

    const std::shared_ptr<EngineDownload> download = std::move(unannounced_.front());
    unannounced_.pop_front();
    // The id is not set in `info`; Announce fills in the one the download was created with.
    download->Announce(std::move(info), start.page, cause.disposition);
  }

  EngineProfile& profile_;
  DownloadManager& manager_;
  NotesByUrl<Start> starts_;
  std::deque<std::shared_ptr<EngineDownload>> unannounced_;
  std::map<uint32_t, std::weak_ptr<EngineDownload>> by_engine_id_;
  // Context of the signal's connection: Qt disconnects when it is destroyed, so the handler cannot
  // run with a dead `this`.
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

void Downloads::TargetAttached(DevToolsTarget& target) {
  // The handler needs a page to note as the source, so targets without one are passed over.
  if (!target.has_frames() || !target.page()) return;
  target.On("Page.downloadWillBegin", [&page = *target.page()](const base::Value& event) {
    page.profile().GetUserData<ProfileDownloads>()->WillBegin(page, event);
  });
}

void DownloadManager::DownloadUrl(WebContents& contents, const GURL& url,
                                  TargetDisposition disposition) {
  EnginePage& page = EnginePage::From(contents);
  page.RunInOrder([&page, url, disposition] {
    // The cause has to be noted before the engine is told to start, so that it is there when the
    // download is announced.
    page.GetUserData<DownloadCauses>()->AddRequest(url, disposition);
    page.qt_page().download(ToQUrl(url));
  });
}

void DownloadManager::WatchResponseHeaders() {
  // The hook keeps a reference to this object, so the user data must stay in place for as long as
  // the hook can be called. Until this has run, downloads are announced with an empty content
  // disposition.
  auto& dispositions = context_.SetUserData(std::make_unique<ContentDispositions>());
  context_.GetRequestContext().SetHook(
      &net::URLRequestContext::Hooks::document_response,
      [&dispositions](const net::URLRequest& request) {
        if (const auto value = request.response().headers->Get("Content-Disposition"))
          dispositions.Add(request.url(), *value);
      });
}

}  // namespace content
