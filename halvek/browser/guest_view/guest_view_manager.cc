/*
 * Makes, finds, attaches and removes the guests of one browser context. Both ways of creating go
 * through Make, which stores a guest before setting it up, and MayEmbedGuests decides for owners
 * and embedders alike. Detaching runs code that may end guests or pages, so AttachGuest looks its
 * guest up by id again after each such step. Removal takes a guest out of the map at once but
 * deletes it later, since its own methods may still be running.
 */
#include "halvek/browser/guest_view/guest_view_manager.h"

#include "chromium_src/chrome/browser/ui/webui/chrome_web_ui_controller_factory.h"
#include "platform/base/task_runner.h"
#include "platform/content/browser_context.h"
#include "platform/content/web_contents.h"

namespace halvek {

GuestViewManager& GuestViewManager::FromBrowserContext(content::BrowserContext& context) {
  if (GuestViewManager* const existing = context.GetUserData<GuestViewManager>()) return *existing;
  return context.SetUserData(std::make_unique<GuestViewManager>(context));
}

// The context does not hold this manager yet, so types must register on the reference passed here;
// FromBrowserContext would start making another.
GuestViewManager::GuestViewManager(content::BrowserContext& context) : delegate_(context) {
  delegate_.RegisterAdditionalGuestViewTypes(*this);
}

// A guest's page may hold no guests itself, so guests do not nest. The committed URL decides, not
// one still loading.
bool GuestViewManager::MayEmbedGuests(const content::WebContents& page) {
  if (page.IsBeingDestroyed() || GuestViewBase::FromWebContents(&page)) return false;
  return ChromeWebUIControllerFactory::GetInstance().UseWebUIForURL(page.GetLastCommittedURL());
}

// The first id is 1, so none equals kInstanceIdNone. The counter is shared by the managers of all
// contexts.
int GuestViewManager::GetNextInstanceId() {
  static int last_id = GuestViewBase::kInstanceIdNone;
  return ++last_id;
}

void GuestViewManager::RegisterGuestViewType(std::string type, Creator creator) {
  creators_.try_emplace(std::move(type), std::move(creator));
}

bool GuestViewManager::IsGuestViewTypeRegistered(std::string_view type) const {
  return creators_.contains(type);
}

GuestViewBase* GuestViewManager::CreateGuest(std::string_view type, content::WebContents& owner,
                                             const base::DictionaryValue& params) {
  return Make(type, owner, params, nullptr);
}

GuestViewBase* GuestViewManager::CreateGuestWithWebContents(std::string_view type,
                                                            content::WebContents& owner,
                                                            content::WebContents& page,
                                                            const base::DictionaryValue& params) {
  // A page leads to one guest at a time; a second would overwrite the first one's link.
  if (page.IsBeingDestroyed() || GuestViewBase::FromWebContents(&page)) return nullptr;
  return Make(type, owner, params, &page);
}

GuestViewBase* GuestViewManager::Make(std::string_view type, content::WebContents& owner,
                                      const base::DictionaryValue& params,
                                      content::WebContents* page) {
  const auto creator = creators_.find(type);
  // With kMaxGuests held, the next is refused before an id is spent on it.
  if (creator == creators_.end() || !MayEmbedGuests(owner) || guests_.size() >= kMaxGuests)
    return nullptr;
  const int id = GetNextInstanceId();
  std::unique_ptr<GuestViewBase> made = creator->second(*this, owner, id);
  if (!made) return nullptr;
  // Stored before Init, so that code running there can find the guest by its id.
  GuestViewBase& guest = *guests_.emplace(id, std::move(made)).first->second;
  if (!guest.Init(params, page)) {
    // Init may have failed because the guest ended itself and left the map. The reference is still
    // good, as deletion waits for a task, and the second removal finds nothing.
    RemoveGuest(guest);
    return nullptr;
  }
  return &guest;
}

// A guest stays in the map while its last hooks run; is_ending_ hides it from callers meanwhile.
GuestViewBase* GuestViewManager::GetGuestByInstanceId(int guest_instance_id) const {
  const auto found = guests_.find(guest_instance_id);
  return found == guests_.end() || found->second->is_ending_ ? nullptr : found->second.get();
}

GuestViewBase* GuestViewManager::GetGuestInElement(const content::WebContents& embedder,
                                                   int element_instance_id) const {
  // Detached guests carry this id, so it names no element.
  if (element_instance_id == GuestViewBase::kInstanceIdNone) return nullptr;
  for (const auto& [id, guest] : guests_) {
    if (guest->element_instance_id() == element_instance_id &&
        guest->embedder_web_contents() == &embedder && !guest->is_ending_)
      return guest.get();
  }
  return nullptr;
}

bool GuestViewManager::AttachGuest(content::WebContents& embedder, int element_instance_id,
                                   int guest_instance_id, const base::DictionaryValue& params) {
  GuestViewBase* const guest = GetGuestByInstanceId(guest_instance_id);
  if (!guest || !guest->web_contents() || !MayEmbedGuests(embedder) ||
      element_instance_id == GuestViewBase::kInstanceIdNone)
    return false;
  // A page cannot be shown inside itself, nor inside one of its own guests.
  for (const content::WebContents* page = &embedder; page;) {
    if (page == guest->web_contents()) return false;
    const GuestViewBase* const host = GuestViewBase::FromWebContents(page);
    // The climb stops at a page that is no guest's, or whose guest is detached.
    page = host ? host->embedder_web_contents() : nullptr;
  }
  // Already in place: no hook runs, and `params` are not used.
  if (guest->embedder_web_contents() == &embedder &&
      guest->element_instance_id() == element_instance_id)
    return true;
  // The element is emptied first, and the guest that leaves it ends here if it may not run
  // detached.
  if (GuestViewBase* const shown = GetGuestInElement(embedder, element_instance_id)) {
    shown->Detach();
    shown->EndIfDetachedAndUnwanted();
  }
  // The listeners of the detachment may have ended either page.
  if (!GetGuestByInstanceId(guest_instance_id) || !MayEmbedGuests(embedder)) return false;
  guest->Detach();
  // The guest's own detachment runs a hook as well, which may have ended it or its new embedder.
  if (!GetGuestByInstanceId(guest_instance_id) || !MayEmbedGuests(embedder)) return false;
  guest->Attach(embedder, element_instance_id, params);
  return true;
}

// Called from the guest's own methods, which go on after it returns, so the last reference passes
// to a task and the guest dies with it. Shared ownership keeps the lambda copyable. A guest
// already taken out is ignored.
void GuestViewManager::RemoveGuest(GuestViewBase& guest) {
  const auto found = guests_.find(guest.guest_instance_id());
  if (found == guests_.end()) return;
  std::shared_ptr<GuestViewBase> removed = std::move(found->second);
  guests_.erase(found);
  base::UiThread().PostTask([removed = std::move(removed)] {});
}

}  // namespace halvek
