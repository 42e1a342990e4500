#include "chromium_src/chrome/browser/ui/window_browser.h"

#include "chromium_src/chrome/browser/ui/browser_list.h"

WindowBrowser::WindowBrowser(const CreateParams& params)
    : profile_(params.profile), window_(params.window) {
  BrowserList::AddBrowser(*this);
}

WindowBrowser::~WindowBrowser() { BrowserList::RemoveBrowser(*this); }
