/*
 * Runs the page behind an embedded element: it creates or adopts the page, gives it a script
 * wrapper, and loads its source once it is attached. Events go to the page's wrapper through Emit
 * and to the embedder through DispatchEventToEmbedder. A page that a guest opens becomes a guest
 * too, and its opener keeps a record of it by instance id; OpenURLFromTab revises that record and
 * ApplyAttributes uses it up on attachment. The page, the embedder and the attachment can change
 * while events are handled, so they are looked up again afterwards.
 */
#include "ostrel/browser/web_view/web_view_guest.h"

#include <cmath>

#include "chromium_src/chrome/browser/sessions/tab_id_helper.h"
#include "halvek/browser/halvek_browser_context.h"
#include "halvek/browser/tabs/tab_helper.h"
#include "ostrel/browser/api/ostrel_api_web_contents.h"
#include "ostrel/browser/native_window.h"
#include "ostrel/browser/native_window_relay.h"
#include "platform/base/strings.h"
#include "platform/content/navigation_controller.h"
#include "platform/content/web_contents.h"
#include "platform/content/window_open_disposition.h"

namespace ostrel {
namespace {

constexpr std::string_view kPersistPartitionPrefix = "persist:partition-";

std::string EventName(std::string_view event) {
  return std::string(WebViewGuest::kAPINamespace) + "." + std::string(event);
}

}  // namespace

void WebViewGuest::RegisterGuestViewType(halvek::GuestViewManager& manager) {
  // Lets this be called again for a manager that already knows the type.
  if (manager.IsGuestViewTypeRegistered(kViewType)) return;
  manager.RegisterGuestViewType(kViewType, [](auto& manager, auto& owner, int id) {
    return std::make_unique<WebViewGuest>(manager, owner, id);
  });
}

WebViewGuest* WebViewGuest::FromWebContents(const content::WebContents* page) {
  GuestViewBase* const guest = GuestViewBase::FromWebContents(page);
  // Guests of other types share the base class, so the type is checked before the downcast.
  return guest && guest->GetViewType() == kViewType ? static_cast<WebViewGuest*>(guest) : nullptr;
}

WebViewGuest* WebViewGuest::Create(content::WebContents& owner,
                                   const base::DictionaryValue& params) {
  auto& manager = halvek::GuestViewManager::FromBrowserContext(owner.GetBrowserContext());
  return static_cast<WebViewGuest*>(manager.CreateGuest(kViewType, owner, params));
}

content::WebContents* WebViewGuest::CreateWebContents(const base::DictionaryValue& params) {
  const std::string partition = base::Find<std::string>(params, "partition").value_or("");
  base::DictionaryValue options;
  // An explicit parent partition wins over the prefix rule. Without one, only names that start
  // with the prefix get the key, and for other names the options stay empty.
  if (const auto parent = base::Find<std::string>(params, "parent_partition"))
    options["parent_partition"] = *parent;
  else if (partition.starts_with(kPersistPartitionPrefix))
    options["parent_partition"] = "";
  auto& context = halvek::HalvekBrowserContext::FromPartition(partition, options);

  v8::Isolate* const isolate = v8::Isolate::GetCurrent();
  const v8::HandleScope handles(isolate);
  const auto wrapper = api::WebContents::CreateWithParams(
      isolate, vexbind::Dictionary::CreateEmpty(isolate), {.context = context, .guest = this});
  // The wrapper may come back empty or already destroyed, and both count as having no page.
  return wrapper && !wrapper->IsDestroyed() ? wrapper->GetWebContents() : nullptr;
}

void WebViewGuest::DidInitialize(const base::DictionaryValue& params) {
  {
    v8::Isolate* const isolate = v8::Isolate::GetCurrent();
    const v8::HandleScope handles(isolate);
    // A page that the engine made has no wrapper yet.
    api::WebContents::CreateFrom(isolate, web_contents(), api::WebContents::Type::kWebView);
  }
  // ApplyAttributes uses the page without checking for it on every path, so it runs only while
  // there is one.
  if (web_contents()) ApplyAttributes(params);
}

WebViewGuest* WebViewGuest::opener() const {
  // Looking the opener up by id each time, rather than keeping a pointer, gives null once that
  // guest has gone.
  halvek::GuestViewBase* const guest = manager().GetGuestByInstanceId(opener_instance_id_);
  return guest && guest->GetViewType() == kViewType ? static_cast<WebViewGuest*>(guest) : nullptr;
}

void WebViewGuest::WebContentsCreated(content::WebContents& new_contents, const GURL& target_url,
                                      const std::string& frame_name) {
  // The guest's own owner comes first, and the embedder stands in when there is none.
  content::WebContents* const owner =
      owner_web_contents() ? owner_web_contents() : embedder_web_contents();
  auto* const guest = owner ? static_cast<WebViewGuest*>(manager().CreateGuestWithWebContents(
                                  kViewType, *owner, new_contents, {}))
                            : nullptr;
  // Without a guest nothing here would take charge of the new page, so it is destroyed, unless its
  // destruction is already under way.
  if (!guest) {
    if (!new_contents.IsBeingDestroyed()) new_contents.Destroy();
    return;
  }
  // The two ids link both ways: the new guest finds its opener by the one stored here, and the
  // opener finds its record by the new guest's id.
  guest->opener_instance_id_ = guest_instance_id();
  guest->name_ = frame_name;
  pending_new_windows_[guest->guest_instance_id()] = {.url = target_url, .name = frame_name};
}

bool WebViewGuest::OpenURLFromTab(const content::OpenURLParams& params) {
  WebViewGuest* const opened_by = opener();
  // False leaves the request to the caller. That is the answer for an attached guest, one without
  // a living opener, and one whose record has been used up.
  if (attached() || !opened_by) return false;
  const auto record = opened_by->pending_new_windows_.find(guest_instance_id());
  if (record == opened_by->pending_new_windows_.end()) return false;
  // Once set, the flag stays set. A window opened for A and then sent to B and back to A ends with
  // URL A and changed true, so A is loaded explicitly when the window is shown. The comparison has
  // to precede the assignment below, or it would find no difference.
  record->second.changed = record->second.changed || record->second.url != params.url;
  record->second.url = params.url;
  return true;
}

void WebViewGuest::WillDestroy() {
  // A guest that dies before an element shows it will not collect its record, so the record is
  // removed here.
  if (WebViewGuest* const opened_by = opener(); opened_by && !attached())
    opened_by->pending_new_windows_.erase(guest_instance_id());
}

api::WebContents* WebViewGuest::wrapper() const {
  if (!web_contents()) return nullptr;
  return api::WebContents::FromWrappedClass(v8::Isolate::GetCurrent(), *web_contents());
}

int WebViewGuest::tab_id() const { return TabIdHelper::IdForTab(web_contents()); }

// Runs after initialization and again on attachment. A pending record from the opener takes
// precedence over the parameters: while one exists, neither "clone" nor "src" is read.
void WebViewGuest::ApplyAttributes(const base::DictionaryValue& params) {
  if (WebViewGuest* const opened_by = opener()) {
    const auto record = opened_by->pending_new_windows_.find(guest_instance_id());
    if (record != opened_by->pending_new_windows_.end()) {
      // The record stays until attachment, so that OpenURLFromTab can still revise it.
      if (!attached()) return;
      // Moved out first, because erasing the record destroys it and the URL is needed afterwards.
      const NewWindowInfo window = std::move(record->second);
      opened_by->pending_new_windows_.erase(record);
      // An unchanged window that still has its opener needs no load from here. Otherwise the
      // recorded URL is loaded, unless it equals src_.
      if (window.changed || !web_contents()->GetOpener()) NavigateGuest(window.url.spec(), false);
      return;
    }
    // The order of the tests matters: before attachment the exchange is not reached, so the flag
    // survives initialization and is cleared when the history is copied.
    if (attached() && std::exchange(clone_pending_, false) && opened_by->web_contents())
      web_contents()->GetController().CopyStateFrom(opened_by->web_contents()->GetController());
  }
  if (base::Find<bool>(params, "clone").value_or(false)) {
    clone_pending_ = true;
    return;
  }
  // The source is remembered even while detached, and NavigateToSrcIfInitial loads it once the
  // guest is attached.
  if (const auto src = base::Find<std::string>(params, "src")) src_ = *src;
  NavigateToSrcIfInitial();
}

void WebViewGuest::NavigateToSrcIfInitial() {
  // Forced, because the URL passed is src_ itself and the check for a repeated URL would otherwise
  // drop it. A page that has already navigated keeps what it shows.
  if (attached() && web_contents() && web_contents()->GetController().IsInitialNavigation())
    NavigateGuest(src_, true);
}

void WebViewGuest::NavigateGuest(const std::string& url, bool force) {
  if (url.empty() || !web_contents()) return;
  const halvek::TabHelper* const tab = halvek::TabHelper::FromWebContents(web_contents());
  // A discarded tab is not loaded, and src_ keeps its former value.
  if (tab && tab->IsDiscarded()) return;
  if (!force && url == src_) return;
  const GURL parsed(url);
  if (!parsed.is_valid()) return;
  // Set only after the checks above, so a rejected URL does not count as the one last asked for.
  src_ = url;
  web_contents()->GetController().LoadURLWithParams(
      {.url = parsed, .transition = content::PageTransition::kAutoToplevel});
}

void WebViewGuest::DispatchAttachGuest(int guest_instance_id) {
  DispatchEventToEmbedder(EventName("onAttachGuest"), {{"guestInstanceId", guest_instance_id}});
}

void WebViewGuest::WillDetach() {
  if (api::WebContents* const page = wrapper()) page->Emit("will-detach", tab_id());
  DispatchEventToEmbedder(EventName("onDetachGuest"), base::Value::object());
}

void WebViewGuest::TabIdChanged() {
  DispatchEventToEmbedder(EventName("onTabIdChanged"), {{"tabID", tab_id()}});
}

void WebViewGuest::SetCanRunDetached(bool can_run_detached) {
  can_run_detached_ = can_run_detached;
  EndIfDetachedAndUnwanted();
}

void WebViewGuest::WillAttachToEmbedder() {
  content::WebContents* const embedder = embedder_web_contents();
  if (api::WebContents* const page = wrapper())
    page->Emit("will-attach", api::WebContents::FromWrappedClass(page->isolate(), *embedder));
  // Handlers of "will-attach" may have ended the attachment, so the embedder is asked for again
  // instead of using the pointer from above.
  if (!embedder_web_contents()) return;
  if (NativeWindow* const window = NativeWindowRelay::GetWindow(*embedder_web_contents())) {
    TabIdChanged();
    if (api::WebContents* const page = wrapper()) page->SetOwnerWindow(*window);
  }
}

void WebViewGuest::DidAttachToEmbedder(const base::DictionaryValue& params) {
  // A window that a guest opened has waited for this.
  web_contents()->ResumeLoadingCreatedWebContents();
  ApplyAttributes(params);
  // Applying the attributes may cost the guest its page, which the steps below need.
  if (!web_contents()) return;
  if (api::WebContents* const page = wrapper(); page && attached())
    page->Emit("did-attach", tab_id());
  // Tested anew, since a handler of "did-attach" may have detached the guest or destroyed its
  // page.
  if (halvek::TabHelper* const tab = halvek::TabHelper::FromWebContents(web_contents());
      tab && attached())
    tab->DidAttach();
}

void WebViewGuest::DidDetachFromEmbedder() {
  if (api::WebContents* const page = wrapper()) page->Emit("did-detach", tab_id());
}

void WebViewGuest::GuestReady() {
  if (api::WebContents* const page = wrapper())
    page->Emit("guest-ready", tab_id(), guest_instance_id());
}

void WebViewGuest::GuestSizeChangedDueToAutoSize(const gfx::Size& old_size,
                                                 const gfx::Size& new_size) {
  if (api::WebContents* const page = wrapper())
    page->Emit("size-changed", old_size.width, old_size.height, new_size.width, new_size.height);
  // The element takes the size, so that the page lays out around it: in the page's own pixels.
  const content::WebContents* const embedder = embedder_web_contents();
  // Each zoom level is a factor of 1.2. At level 1 a width of 600 goes to the element as 500,
  // while the wrapper's event above carries the unscaled 600. Without an embedder the factor is 1.
  const double zoom = embedder ? std::pow(1.2, embedder->GetZoomLevel()) : 1;
  DispatchEventToEmbedder(EventName("onSizeChanged"), {{"oldWidth", old_size.width / zoom},
                                                       {"oldHeight", old_size.height / zoom},
                                                       {"newWidth", new_size.width / zoom},
                                                       {"newHeight", new_size.height / zoom}});
}

// Kept for the "processId" of later onLoadCommit events.
void WebViewGuest::RenderViewCreated(int process_id) { process_id_ = process_id; }

void WebViewGuest::DidStartNavigation(const content::NavigationHandle& navigation) {
  // Subframes and moves within the same document stop here, which is why "isTopLevel" can be a
  // constant true below.
  if (!navigation.is_in_main_frame() || navigation.is_same_document) return;
  DispatchEventToEmbedder(EventName("onLoadStart"),
                          {{"url", navigation.url().spec()}, {"isTopLevel", true}});
}

void WebViewGuest::DidFinishNavigation(const content::NavigationHandle& navigation) {
  content::WebContents* const page = web_contents();
  if (!page) return;
  // Taken from the page rather than from the request, so after a redirect src_ holds the final
  // URL, and an unforced NavigateGuest to that URL does nothing.
  src_ = page->GetURL().spec();
  const content::NavigationController& history = page->GetController();
  DispatchEventToEmbedder(EventName("onLoadCommit"),
                          {{"url", src_},
                           {"isTopLevel", navigation.is_in_main_frame()},
                           {"currentEntryIndex", history.GetCurrentEntryIndex()},
                           {"entryCount", history.GetEntryCount()},
                           {"processId", process_id_}});
}

}  // namespace ostrel
