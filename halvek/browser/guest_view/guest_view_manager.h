#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "halvek/browser/guest_view/guest_view_base.h"
#include "halvek/browser/guest_view/halvek_guest_view_manager_delegate.h"

namespace content {
class BrowserContext;
}

namespace halvek {

// The guests that the pages of one browser context own, by guest instance id, and the elements
// that show them. Only privileged pages may own or show a guest.
class GuestViewManager {
 public:
  static constexpr std::string_view kUserDataKey = "GuestViewManager";
  // Beyond this many, a context gets no more guests.
  static constexpr size_t kMaxGuests = 256;

  using Creator = std::function<std::unique_ptr<GuestViewBase>(
      GuestViewManager& manager, content::WebContents& owner, int guest_instance_id)>;

  // Made on first use, with every type of guest that the runtime knows.
  static GuestViewManager& FromBrowserContext(content::BrowserContext& context);

  explicit GuestViewManager(content::BrowserContext& context);

  // Whether a page may own guests and show them: only the runtime's privileged pages may.
  static bool MayEmbedGuests(const content::WebContents& page);

  // Unique in the process, for guests and for the elements that show them alike.
  static int GetNextInstanceId();

  // Keeps an earlier creator of the same type.
  void RegisterGuestViewType(std::string type, Creator creator);
  bool IsGuestViewTypeRegistered(std::string_view type) const;

  // Null for a type that nobody registered, an owner that may have no guests, too many guests, or
  // a page that could not be made.
  GuestViewBase* CreateGuest(std::string_view type, content::WebContents& owner,
                             const base::DictionaryValue& params);
  // The same for a page that the engine made, such as one that a guest opened. The page is the
  // caller's to end when no guest takes it.
  GuestViewBase* CreateGuestWithWebContents(std::string_view type, content::WebContents& owner,
                                            content::WebContents& page,
                                            const base::DictionaryValue& params);

  GuestViewBase* GetGuestByInstanceId(int guest_instance_id) const;
  GuestViewBase* GetGuestInElement(const content::WebContents& embedder,
                                   int element_instance_id) const;

  // Lays the guest into the element, out of wherever it was; a guest that the element showed
  // leaves it. False, and nothing changes, for an unknown guest or an embedder that may show none.
  bool AttachGuest(content::WebContents& embedder, int element_instance_id, int guest_instance_id,
                   const base::DictionaryValue& params = {});

  size_t guest_count() const { return guests_.size(); }

 private:
  friend class GuestViewBase;

  GuestViewBase* Make(std::string_view type, content::WebContents& owner,
                      const base::DictionaryValue& params, content::WebContents* page);
  // The guest is taken out at once and deleted by a later task.
  void RemoveGuest(GuestViewBase& guest);

  const HalvekGuestViewManagerDelegate delegate_;
  std::map<std::string, Creator, std::less<>> creators_;
  std::map<int, std::unique_ptr<GuestViewBase>> guests_;
};

}  // namespace halvek
