/*
 * Attaches a tab id and a window id to a page and looks them up again. A lookup never creates the
 * ids, so a page that did not pass through CreateForWebContents answers -1.
 */
#include "chromium_src/chrome/browser/sessions/tab_id_helper.h"

#include "platform/content/web_contents.h"

namespace {

const TabIdHelper* HelperOf(const content::WebContents* contents) {
  return contents ? contents->GetUserData<TabIdHelper>() : nullptr;
}

}  // namespace

TabIdHelper& TabIdHelper::CreateForWebContents(content::WebContents& contents) {
  // Each helper draws two numbers, the tab's first; the window's stands until SetWindowId replaces
  // it.
  return contents.SetUserData(std::make_unique<TabIdHelper>());
}

int32_t TabIdHelper::IdForTab(const content::WebContents* contents) {
  const TabIdHelper* const helper = HelperOf(contents);
  return helper ? helper->tab_id_ : -1;
}

int32_t TabIdHelper::IdForWindowContainingTab(const content::WebContents* contents) {
  const TabIdHelper* const helper = HelperOf(contents);
  return helper ? helper->window_id_ : -1;
}
