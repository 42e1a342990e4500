#include "platform/content/qt/page/page_history.h"

#include <QDataStream>
#include <QIODevice>
#include <QWebEngineHistory>
#include <algorithm>

#include "platform/content/browser_url_handler.h"
#include "platform/content/qt/conversions.h"
#include "platform/content/qt/engine.h"
#include "platform/content/qt/network/request_interceptor.h"
#include "platform/content/qt/page/engine_page.h"
#include "platform/content/qt/page/load_request.h"
#include "platform/content/qt/page/navigation_tracker.h"
#include "platform/content/qt/privileged/script_bridge.h"
#include "platform/net/net_errors.h"

namespace content {
namespace {

int g_last_entry_id = 0;

NavigationEntry EntryFor(const NavigationController::LoadURLParams& params) {
  const bool is_view_source = params.url.SchemeIs("view-source");
  return {
      .unique_id = ++g_last_entry_id,
      .url = is_view_source ? GURL(params.url.spec().substr(params.url.scheme().size() + 1))
                            : params.url,
      .is_view_source = is_view_source,
      .original_request_url = params.url,
      .referrer = params.referrer,
      .transition = params.transition,
      .extra_headers = params.extra_headers,
  };
}

}  // namespace

PageHistory::PageHistory(EnginePage& page) : page_(page) {
  QObject::connect(&page.qt_page(), &QtPage::titleChanged, [this] { TitleChanged(); });
}

WebContents& PageHistory::GetWebContents() const { return page_; }

void PageHistory::LoadURLWithParams(const LoadURLParams& given) {
  LoadURLParams params = given;
  BrowserURLHandler::Get().RewriteURLIfNecessary(params.url, page_.GetBrowserContext());
  // Such a URL runs in the current document, and is no navigation.
  if (params.url.SchemeIs("javascript"))
    return page_.RunInOrder([this, params] { SendLoadRequest(page_, params); });

  ScriptBridge::PrepareForLoad(page_, params.url);
  StartLoad(
      {.entry = EntryFor(params), .replaces_current_entry = params.should_replace_current_entry},
      [this, params] {
        SendLoadRequest(page_, params, [this, load = std::weak_ptr(pending_)](auto& reply) {
          if (!load.expired() && load.lock() == pending_) LoadAnswered(reply.result);
        });
      });
}

void PageHistory::Reload(ReloadType type) {
  if (!GetLastCommittedEntry()) return;
  // Qt has no such entry of its own.
  if (page_.qt_page().history()->count() == 0) {
    const NavigationEntry restored = *GetLastCommittedEntry();
    return LoadURLWithParams({.url = restored.url,
                              .referrer = restored.referrer,
                              .transition = PageTransition::kReload});
  }
  PendingLoad load{.entry = *GetLastCommittedEntry(), .reload_type = type};
  load.entry.transition = PageTransition::kReload;

  const std::weak_ptr<EnginePage> page = page_.GetWeakPtr();
  WebContentsDelegate* const delegate = page_.GetDelegate();
  if (load.entry.has_post_data && delegate && !delegate->ShowRepostFormWarningDialog()) return;
  if (page.expired()) return;

  StartLoad(std::move(load), [this, type] {
    page_.qt_page().triggerAction(type == ReloadType::kBypassingCache ? QtPage::ReloadAndBypassCache
                                                                      : QtPage::Reload);
  });
}

void PageHistory::GoToIndex(int index) {
  const NavigationEntry* const entry = GetEntryAtIndex(index);
  if (!entry) return;
  if (entry->unique_id == committed_id_)
    return pending_ ? page_.Stop() : Reload(ReloadType::kNormal);

  StartLoad({.entry = *entry}, [this, id = entry->unique_id] {
    const Slot* const slot = FindSlot(id);
    QWebEngineHistory& history = *page_.qt_page().history();
    if (!slot || slot - slots_.data() >= history.count()) return DropUnstartedLoad();
    history.goToItem(history.itemAt(slot - slots_.data()));
  });
}

void PageHistory::CopyStateFrom(const NavigationController& source) {
  const NavigationEntry* const current = source.GetLastCommittedEntry();
  if (!current || &source == this) return;
  QByteArray copy;
  {
    QDataStream out(&copy, QIODevice::WriteOnly);
    out << *EnginePage::From(source.GetWebContents()).qt_page().history();
  }
  PendingLoad load{.entry = *current, .is_history_copy = true};
  load.entry.transition = PageTransition::kReload;
  StartLoad(std::move(load), [this, copy] { page_.RestoreHistory(copy); });
}

void PageHistory::Restore(const NavigationEntry& entry) {
  if (!IsInitialNavigation() || pending_ || !entry.url.is_valid()) return;
  slots_ = {{entry, ToQUrl(entry.url)}};
  slots_.back().entry.unique_id = committed_id_ = ++g_last_entry_id;
}

void PageHistory::StartLoad(PendingLoad load, base::Task dispatch) {
  pending_ = std::make_shared<PendingLoad>(std::move(load));
  pending_->dispatch = std::move(dispatch);
  if (!loads_held_) DispatchPendingLoad();
}

void PageHistory::SetLoadsHeld(bool held) {
  if (std::exchange(loads_held_, held) && !held && pending_) DispatchPendingLoad();
}

void PageHistory::DispatchPendingLoad() {
  page_.RunInOrder([this, load = pending_] {
    if (load != pending_) return;
    load->is_dispatched = true;
    Engine::Get().feature<RequestInterceptor>().WillNavigate(load->entry.url);
    load->dispatch();
  });
}

void PageHistory::DropUnstartedLoad() {
  if (!pending_ || pending_->navigation) return;
  pending_.reset();
  page_.RunInOrder([this] { page_.navigations().UpdateLoading(); });
}

// Of a load that is refused before it becomes a request, there is no other news.
void PageHistory::LoadAnswered(const base::Value& result) {
  if (pending_->navigation) return;
  const GURL url = pending_->entry.url;
  const bool is_same_document = url.GetWithoutRef() == page_.GetLastCommittedURL().GetWithoutRef();
  if (result.contains("errorText")) {
    page_.navigations().ReportRefusedLoad(url, net::ErrorFromString(TextAt(result, "errorText")));
  } else if (result.is_null() || !(result.contains("loaderId") || is_same_document)) {
    page_.navigations().ReportRefusedLoad(url, net::ERR_ABORTED);
  }
}

bool PageHistory::IsPendingLoad(const NavigationHandle& navigation) const {
  // A step through the history may concern any frame.
  if (GetPendingEntryIndex() >= 0 && pending_->reload_type == ReloadType::kNone) return true;
  if (!navigation.is_in_main_frame()) return false;
  // It may look like the page's own, if the page last asked for one that came to nothing.
  return navigation.url() == pending_->entry.url || !navigation.is_renderer_initiated;
}

void PageHistory::NavigationStarted(NavigationHandle& navigation) {
  if (!pending_ || !pending_->is_dispatched || pending_->navigation) return;
  if (!IsPendingLoad(navigation)) return;

  pending_->navigation = &navigation;
  navigation.is_renderer_initiated = false;
  navigation.reload_type = pending_->reload_type;
  if (!navigation.is_in_main_frame()) return;
  navigation.transition = pending_->entry.transition;
  navigation.extra_headers = pending_->entry.extra_headers;
}

void PageHistory::NavigationCommitted(NavigationHandle& navigation) {
  const int previous_id = committed_id_;
  Mirror();
  Slot* const current = FindSlot(committed_id_);
  Slot* const previous = FindSlot(previous_id);
  if (!current) return;

  const bool is_ours = pending_ && pending_->navigation == &navigation;
  if (is_ours && pending_->replaces_current_entry && previous && previous != current)
    previous->is_removed = true;
  current->is_removed = false;
  navigation.did_replace_entry = previous_id != 0 && IndexOf(previous_id) < 0;

  NavigationEntry& entry = current->entry;
  if (current->qt_url == ToQUrl(page_.GetLastCommittedURL()))
    entry.url = page_.GetLastCommittedURL();
  if (is_ours) entry.is_view_source = pending_->entry.is_view_source;
  if (!navigation.is_in_main_frame()) {
    navigation.has_subframe_entry_committed = committed_id_ != previous_id;
    if (committed_id_ != previous_id) navigation.transition = PageTransition::kManualSubframe;
  }
  if (!navigation.is_in_main_frame() || navigation.is_same_document) {
    // A new entry for the same document.
    if (previous && entry.http_status_code == 0) {
      entry.http_status_code = previous->entry.http_status_code;
      entry.has_post_data = previous->entry.has_post_data;
      entry.transition = navigation.transition;
    }
    return;
  }

  entry.page_type = navigation.is_error_page ? PageType::kError : PageType::kNormal;
  entry.referrer = navigation.referrer;
  entry.transition = navigation.transition;
  entry.has_post_data = navigation.is_post;
  entry.is_overriding_user_agent = !page_.GetUserAgentOverride().empty();
  entry.extra_headers = navigation.extra_headers;
  if (navigation.response_headers)
    entry.http_status_code = navigation.response_headers->response_code();
}

void PageHistory::NavigationFinished(const NavigationHandle& navigation) {
  if (pending_ && pending_->navigation == &navigation) pending_.reset();
}

// Qt's items have no identity. One is taken for a known entry if it has that entry's URL and
// either its time of visit or, in a history of unchanged length, its place.
void PageHistory::Mirror() {
  const QWebEngineHistory& history = *page_.qt_page().history();
  const QList<QWebEngineHistoryItem> items = history.items();
  std::vector<Slot> known = std::exchange(slots_, {});
  auto unmatched = known.begin();

  for (const QWebEngineHistoryItem& item : items) {
    const QUrl url = item.url();
    const double timestamp = item.lastVisited().toMSecsSinceEpoch() / 1000.0;
    auto match = std::find_if(unmatched, known.end(), [&](const Slot& slot) {
      return slot.entry.timestamp == timestamp && slot.qt_url == url;
    });
    if (match == known.end() && std::ssize(known) == items.size()) {
      const auto in_place = known.begin() + slots_.size();
      if (in_place >= unmatched && in_place->qt_url == url) match = in_place;
    }

    if (match != known.end()) {
      slots_.push_back(std::move(*match));
      unmatched = match + 1;
    } else {
      slots_.push_back({{.unique_id = ++g_last_entry_id,
                         .url = ToGURL(url),
                         .original_request_url = ToGURL(item.originalUrl())},
                        url});
    }
    slots_.back().entry.timestamp = timestamp;
    slots_.back().entry.title = item.title().toStdString();
  }

  const size_t index = history.currentItemIndex();
  committed_id_ = index < slots_.size() ? slots_[index].entry.unique_id : 0;
}

void PageHistory::TitleChanged() {
  const QWebEngineHistoryItem item = page_.qt_page().history()->currentItem();
  if (!item.isValid()) return;
  const auto title = std::make_shared<Title>(item.url(), item.title().toStdString());
  unreported_titles_.push_back(title);
  page_.RunInOrder([this, title] {
    if (std::erase(unreported_titles_, title)) ReportTitle(*title);
  });
}

void PageHistory::FlushTitles() {
  while (!unreported_titles_.empty() &&
         unreported_titles_.front()->url == ToQUrl(page_.GetLastCommittedURL())) {
    const std::shared_ptr<Title> title = unreported_titles_.front();
    unreported_titles_.pop_front();
    ReportTitle(*title);
  }
}

void PageHistory::ReportTitle(const Title& title) {
  Slot* const slot = FindSlot(committed_id_);
  if (!slot) return;
  // Qt also signals when it makes a stand-in of the URL, for a document that has no title yet, and
  // the document may have given its title by the time that signal is handled.
  if (title.text.empty()) {
    const QWebEngineHistoryItem item = page_.qt_page().history()->currentItem();
    if (slot->entry.title.empty() || slot->qt_url != title.url ||
        (item.url() == title.url && !item.title().isEmpty()))
      return;
  }
  slot->entry.title = title.text;
  page_.NotifyObservers(&WebContentsObserver::TitleWasSet, title.text, !title.text.empty());
}

PageHistory::Slot* PageHistory::FindSlot(int unique_id) {
  const auto found =
      std::ranges::find(slots_, unique_id, [](const Slot& slot) { return slot.entry.unique_id; });
  return found == slots_.end() ? nullptr : &*found;
}

int PageHistory::IndexOf(int unique_id) const {
  int index = 0;
  for (const Slot& slot : slots_) {
    if (slot.is_removed) continue;
    if (slot.entry.unique_id == unique_id) return index;
    ++index;
  }
  return -1;
}

bool PageHistory::RemoveEntryAtIndex(int index) {
  const NavigationEntry* const entry = GetEntryAtIndex(index);
  if (!entry || index == GetLastCommittedEntryIndex() || index == GetPendingEntryIndex())
    return false;
  FindSlot(entry->unique_id)->is_removed = true;
  return true;
}

int PageHistory::GetEntryCount() const {
  return std::ranges::count(slots_, false, &Slot::is_removed);
}

const NavigationEntry* PageHistory::GetEntryAtIndex(int index) const {
  if (index < 0) return nullptr;
  for (const Slot& slot : slots_) {
    if (!slot.is_removed && index-- == 0) return &slot.entry;
  }
  return nullptr;
}

int PageHistory::GetLastCommittedEntryIndex() const { return IndexOf(committed_id_); }

const NavigationEntry* PageHistory::GetPendingEntry() const {
  return pending_ ? &pending_->entry : nullptr;
}

int PageHistory::GetPendingEntryIndex() const {
  return pending_ ? IndexOf(pending_->entry.unique_id) : -1;
}

bool PageHistory::IsInitialNavigation() const {
  return GetEntryCount() == 0 && !(pending_ && pending_->is_history_copy);
}

bool PageHistory::NeedsReload() const {
  return page_.IsCrashed() && !pending_ && !IsInitialNavigation();
}

}  // namespace content
