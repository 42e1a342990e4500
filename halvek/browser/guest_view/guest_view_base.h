#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/base/values.h"
#include "platform/content/web_contents_observer.h"
#include "platform/ui/geometry.h"

namespace halvek {

class GuestViewManager;

// A page that another page, its embedder, shows in one of its elements: the guest's view lies
// over the element's box. Its manager owns it. A guest may leave its element and be attached again,
// in another embedder too, and keeps its page and state meanwhile. It observes its own page.
class GuestViewBase : public content::WebContentsObserver {
 public:
  // The element instance id of a guest that is attached nowhere.
  static constexpr int kInstanceIdNone = 0;

  ~GuestViewBase() override;

  // The guest whose page this is, if any.
  static GuestViewBase* FromWebContents(const content::WebContents* page);

  virtual std::string_view GetViewType() const = 0;

  GuestViewManager& manager() const { return manager_; }
  int guest_instance_id() const { return guest_instance_id_; }
  int element_instance_id() const { return element_instance_id_; }
  bool attached() const { return element_instance_id_ != kInstanceIdNone; }
  // The page that asked for the guest, until it goes; an embedder that holds the guest then takes
  // its place.
  content::WebContents* owner_web_contents() const { return owner_.web_contents(); }
  // Null while detached.
  content::WebContents* embedder_web_contents() const { return embedder_.web_contents(); }
  const base::DictionaryValue& create_params() const { return create_params_; }
  void SetCreateParams(base::DictionaryValue params) { create_params_ = std::move(params); }

  // Takes the guest out of its element and off the embedder's view.
  void Detach();
  // Ends the guest and its page. Harmless when it is ending already.
  void Destroy();

  // The element's box, within the embedder's view. With auto size only its origin counts.
  void SetBounds(const gfx::Rect& bounds);
  const gfx::Rect& bounds() const { return bounds_; }

  // With auto size the guest takes the size of its document, within the limits, starting from
  // `min`. The engine never reports a document smaller than its view, so it grows but does not
  // shrink until auto size is set again.
  void SetAutoSize(bool enabled, const gfx::Size& min, const gfx::Size& max);

  // Tells the element that shows the guest, as `name` with `args`; nothing while detached.
  void DispatchEventToEmbedder(std::string_view name, base::Value args) const;

 protected:
  GuestViewBase(GuestViewManager& manager, content::WebContents& owner, int guest_instance_id);

  // The guest's new page, or null when it cannot be made; it must not be the owner's context's
  // only page.
  virtual content::WebContents* CreateWebContents(const base::DictionaryValue& params) = 0;
  virtual void DidInitialize(const base::DictionaryValue& params) {}
  virtual bool CanRunDetached() const { return true; }
  virtual void WillAttachToEmbedder() {}
  // `params` are those of the attachment.
  virtual void DidAttachToEmbedder(const base::DictionaryValue& params) {}
  virtual void DidDetachFromEmbedder() {}
  // Once, after the first attachment.
  virtual void GuestReady() {}
  // Before the page goes, whoever ends it.
  virtual void WillDestroy() {}
  virtual void GuestSizeChangedDueToAutoSize(const gfx::Size& old_size, const gfx::Size& new_size) {
  }

  // Asks whether the guest may go on when it is detached, and ends it when not.
  void EndIfDetachedAndUnwanted();

 private:
  friend class GuestViewManager;

  // Watches a page other than the guest's own, until it goes or leaves its document: the element
  // that showed the guest, or asked for it, is gone then.
  class PageWatcher final : public content::WebContentsObserver {
   public:
    PageWatcher(GuestViewBase& guest, void (GuestViewBase::*on_gone)(content::WebContents&))
        : guest_(guest), on_gone_(on_gone) {}
    using content::WebContentsObserver::Observe;

   private:
    void DidFinishNavigation(const content::NavigationHandle& navigation) override;
    void WebContentsDestroyed() override { (guest_.*on_gone_)(*web_contents()); }

    GuestViewBase& guest_;
    void (GuestViewBase::*on_gone_)(content::WebContents&);
  };

  // Takes `page` when given, else makes one.
  bool Init(const base::DictionaryValue& params, content::WebContents* page);
  void Attach(content::WebContents& embedder, int element_instance_id,
              const base::DictionaryValue& params);
  void OwnerGone(content::WebContents& owner);
  void EmbedderGone(content::WebContents& embedder);

  void ShowBounds() const;

  // content::WebContentsObserver:
  void DidChangeContentsSize(const gfx::Size& size) override;
  void WebContentsDestroyed() override;

  GuestViewManager& manager_;
  const int guest_instance_id_;
  int element_instance_id_ = kInstanceIdNone;
  PageWatcher owner_{*this, &GuestViewBase::OwnerGone};
  PageWatcher embedder_{*this, &GuestViewBase::EmbedderGone};
  base::DictionaryValue create_params_;
  gfx::Rect bounds_;
  bool auto_size_enabled_ = false;
  gfx::Size min_auto_size_;
  gfx::Size max_auto_size_;
  gfx::Size auto_size_;
  bool is_ready_ = false;
  bool is_ending_ = false;
};

}  // namespace halvek
