/*
 * Gives a new GuestViewManager its web view type; the manager's constructor calls this, before any
 * guest is made.
 */
#include "halvek/browser/guest_view/halvek_guest_view_manager_delegate.h"

#include "ostrel/browser/web_view/web_view_guest.h"

namespace halvek {

void HalvekGuestViewManagerDelegate::RegisterAdditionalGuestViewTypes(
    GuestViewManager& manager) const {
  ostrel::WebViewGuest::RegisterGuestViewType(manager);
}

}  // namespace halvek
