#include "halvek/browser/renderer_preferences_helper.h"

#include "platform/content/web_contents.h"
#include "sanvo/browser/browser_client.h"

namespace halvek {

RendererPreferencesHelper::RendererPreferencesHelper(content::WebContents& page)
    : WebContentsObserver(&page) {
  Apply();
}

void RendererPreferencesHelper::Apply() {
  web_contents()->SetAcceptLanguages(sanvo::BrowserClient::Get().GetAcceptLangs());
}

}  // namespace halvek
