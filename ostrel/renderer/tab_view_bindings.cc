#include "ostrel/renderer/tab_view_bindings.h"

#include "chromium_src/chrome/browser/browser_process_impl.h"
#include "halvek/browser/guest_view/guest_view_manager.h"
#include "halvek/browser/tabs/tab_helper.h"
#include "ostrel/browser/web_view/web_view_guest.h"
#include "platform/content/web_contents.h"

namespace ostrel {

base::Value TabViewBindings::Call(std::string_view route, const base::ListValue& arguments) {
  if (route == "getTabID") return GetTabID(arguments);
  return nullptr;
}

base::Value TabViewBindings::GetTabID(const base::ListValue& arguments) const {
  if (BrowserProcessImpl::Get().IsShuttingDown())
    return {{"error", "The browser is shutting down."}};
  // The page's own module checks the argument; anything else is a forged message.
  const std::optional<int> instance_id =
      arguments.empty() ? std::nullopt : base::As<int>(arguments[0]);
  if (!instance_id) return {{"error", "Bad message"}};

  content::WebContents& caller = context_.GetWebContents();
  const halvek::GuestViewBase* const guest =
      halvek::GuestViewManager::FromBrowserContext(caller.GetBrowserContext())
          .GetGuestByInstanceId(*instance_id);
  const bool reachable = guest && (guest->owner_web_contents() == &caller ||
                                   guest->embedder_web_contents() == &caller);
  if (!reachable || guest->GetViewType() != WebViewGuest::kViewType)
    return {{"error", "Could not find guest"}};
  return {{"tabID", halvek::TabHelper::IdForWebContents(guest->web_contents())}};
}

}  // namespace ostrel
