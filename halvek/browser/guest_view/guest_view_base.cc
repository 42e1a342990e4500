/*
 * Carries a guest from its page's setup to its end. Init ties it to a page whose requests stay
 * blocked until the first Attach, and Detach leaves page and state ready for another. The hooks
 * for subclasses may end or move the guest, so the steps after them look again at web_contents()
 * and the embedder. Destroy covers an end asked for and WebContentsDestroyed a page that goes by
 * itself; is_ending_ lets one of them through, once.
 */
#include "halvek/browser/guest_view/guest_view_base.h"

#include <algorithm>

#include "halvek/browser/guest_view/guest_view_manager.h"
#include "ostrel/common/api/page_channel.h"
#include "platform/content/navigation_handle.h"
#include "platform/content/web_contents.h"

namespace halvek {
namespace {

// Leads from a guest's page to its guest.
struct GuestLink {
  static constexpr std::string_view kUserDataKey = "GuestViewBase";
  // Null once the guest has ended, so that its page no longer leads to it.
  GuestViewBase* guest = nullptr;
};

}  // namespace

GuestViewBase::GuestViewBase(GuestViewManager& manager, content::WebContents& owner,
                             int guest_instance_id)
    : manager_(manager), guest_instance_id_(guest_instance_id) {
  owner_.Observe(&owner);
}

// A page still observed here would keep a link to a deleted guest, so an empty link replaces it.
GuestViewBase::~GuestViewBase() {
  if (content::WebContents* const page = web_contents())
    page->SetUserData(std::make_unique<GuestLink>());
}

GuestViewBase* GuestViewBase::FromWebContents(const content::WebContents* page) {
  const GuestLink* const link = page ? page->GetUserData<GuestLink>() : nullptr;
  return link ? link->guest : nullptr;
}

// The link and the observation stand before DidInitialize, whose code may already look the guest
// up by its page. Ending the guest there stops the observation, which makes the result false.
bool GuestViewBase::Init(const base::DictionaryValue& params, content::WebContents* given) {
  create_params_ = params;
  content::WebContents* const page = given ? given : CreateWebContents(params);
  if (!page || page->IsBeingDestroyed()) return false;
  page->SetUserData(std::make_unique<GuestLink>(this));
  Observe(page);
  // Nothing is loaded before the guest is shown somewhere.
  page->SetRequestsBlocked(true);
  DidInitialize(params);
  return web_contents() != nullptr;
}

void GuestViewBase::Attach(content::WebContents& embedder, int element_instance_id,
                           const base::DictionaryValue& params) {
  content::WebContents* const page = web_contents();
  if (!page || is_ending_) return;
  // Id and embedder are set before the first hook, so attached() already holds inside it.
  element_instance_id_ = element_instance_id;
  embedder_.Observe(&embedder);
  WillAttachToEmbedder();
  // The hook may have ended the guest or moved it to another embedder; going on would lay it over
  // the wrong view.
  if (!web_contents() || embedder_web_contents() != &embedder) return;
  ShowBounds();
  page->GetView().SetOverlayHost(&embedder.GetView());
  page->SetRequestsBlocked(false);
  DidAttachToEmbedder(params);
  if (!web_contents() || is_ready_ || !attached()) return;
  is_ready_ = true;
  GuestReady();
}

// Clears the attachment before the hook runs, so code there finds the guest detached and its
// events reach no element. A second call does nothing.
void GuestViewBase::Detach() {
  if (!attached()) return;
  element_instance_id_ = kInstanceIdNone;
  embedder_.Observe(nullptr);
  if (content::WebContents* const page = web_contents()) {
    page->GetView().SetOverlayHost(nullptr);
    DidDetachFromEmbedder();
  }
}

// An attached guest stays whatever its owner does. A detached one needs both CanRunDetached() and
// a living owner.
void GuestViewBase::EndIfDetachedAndUnwanted() {
  if (!attached() && (!CanRunDetached() || !owner_web_contents())) Destroy();
}

void GuestViewBase::Destroy() {
  if (std::exchange(is_ending_, true)) return;
  if (content::WebContents* const page = web_contents()) {
    // Runs while the guest is still attached, so a last event can reach the element.
    WillDestroy();
    Detach();
    // Stops observing before the page is destroyed, or its end would come back through
    // WebContentsDestroyed.
    Observe(nullptr);
    page->SetUserData(std::make_unique<GuestLink>());
    page->Destroy();
  }
  owner_.Observe(nullptr);
  manager_.RemoveGuest(*this);
}

void GuestViewBase::SetBounds(const gfx::Rect& bounds) {
  bounds_ = bounds;
  if (attached()) ShowBounds();
}

// Keeps 0 <= min <= max on both axes, which std::clamp needs later: min 100x50 with max 80x200
// gives max 100x200.
void GuestViewBase::SetAutoSize(bool enabled, const gfx::Size& min, const gfx::Size& max) {
  auto_size_enabled_ = enabled;
  min_auto_size_ = {std::max(min.width, 0), std::max(min.height, 0)};
  max_auto_size_ = {std::max(max.width, min_auto_size_.width),
                    std::max(max.height, min_auto_size_.height)};
  auto_size_ = min_auto_size_;
  if (attached()) ShowBounds();
}

void GuestViewBase::ShowBounds() const {
  if (!web_contents()) return;
  gfx::Rect shown = bounds_;
  if (auto_size_enabled_) {
    shown.width = auto_size_.width;
    shown.height = auto_size_.height;
  }
  web_contents()->GetView().SetOverlayBounds(shown);
}

// With limits of 100x50 to 300x200, a document of 400x120 gives 300x120. A size that fits to the
// present one moves nothing and tells nobody.
void GuestViewBase::DidChangeContentsSize(const gfx::Size& size) {
  if (!auto_size_enabled_) return;
  const gfx::Size fitted{std::clamp(size.width, min_auto_size_.width, max_auto_size_.width),
                         std::clamp(size.height, min_auto_size_.height, max_auto_size_.height)};
  if (fitted == auto_size_) return;
  const gfx::Size old_size = std::exchange(auto_size_, fitted);
  if (attached()) ShowBounds();
  GuestSizeChangedDueToAutoSize(old_size, fitted);
}

void GuestViewBase::DispatchEventToEmbedder(std::string_view name, base::Value args) const {
  content::WebContents* const embedder = embedder_web_contents();
  if (!embedder || !attached()) return;
  ostrel::PageChannel::From(*embedder).Send(
      ostrel::OstrelViewMsg_GuestViewEvent{.name = std::string(name),
                                           .guest_instance_id = guest_instance_id_,
                                           .element_instance_id = element_instance_id_,
                                           .arguments = std::move(args)});
}

// A new main document takes the watched elements with it; subframes and same-document moves leave
// them in place.
void GuestViewBase::PageWatcher::DidFinishNavigation(const content::NavigationHandle& navigation) {
  if (navigation.is_in_main_frame() && navigation.has_committed && !navigation.is_same_document)
    (guest_.*on_gone_)(*web_contents());
}

// The leaving page may be the embedder too and cannot then succeed itself. The guest is still
// attached at that point, and EmbedderGone ends it.
void GuestViewBase::OwnerGone(content::WebContents& owner) {
  // An embedder elsewhere takes its place.
  content::WebContents* const heir = embedder_web_contents();
  owner_.Observe(heir && heir != &owner && !heir->IsBeingDestroyed() ? heir : nullptr);
  EndIfDetachedAndUnwanted();
}

// Forgetting an owner that is the same page makes the check below end the guest, whichever watcher
// hears first.
void GuestViewBase::EmbedderGone(content::WebContents& embedder) {
  Detach();
  if (owner_web_contents() == &embedder) owner_.Observe(nullptr);
  EndIfDetachedAndUnwanted();
}

// The page is going already, so the attachment is cleared by hand, without Detach and its calls on
// the page's view.
void GuestViewBase::WebContentsDestroyed() {
  if (is_ending_) return;
  is_ending_ = true;
  WillDestroy();
  element_instance_id_ = kInstanceIdNone;
  embedder_.Observe(nullptr);
  owner_.Observe(nullptr);
  manager_.RemoveGuest(*this);
}

}  // namespace halvek
