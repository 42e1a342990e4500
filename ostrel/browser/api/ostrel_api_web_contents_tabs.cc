#include "chromium_src/chrome/browser/ui/window_browser.h"
#include "halvek/browser/tabs/tab_helper.h"
#include "ostrel/browser/api/ostrel_api_web_contents.h"
#include "ostrel/browser/native_window.h"

namespace ostrel::api {

void WebContents::BuildTabsPrototype(vexbind::ObjectTemplateBuilder& prototype) {
  prototype.SetMethod("setActive", &WebContents::SetActive)
      .SetMethod("setPinned", &WebContents::SetPinned)
      .SetMethod("setTabIndex", &WebContents::SetTabIndex)
      .SetMethod("isPlaceholder", &WebContents::IsPlaceholder)
      .SetMethod("close", &WebContents::Close)
      .SetMethod("_attachGuest", &WebContents::AttachGuest)
      .SetMethod("discard", &WebContents::Discard)
      .SetProperty("pinned", &WebContents::IsPinned);
}

v8::Local<v8::Value> WebContents::FromTabID(v8::Isolate* isolate, int32_t tab_id) {
  content::WebContents* const page = halvek::TabHelper::GetTabById(tab_id);
  if (!page) return v8::Undefined(isolate);
  return CreateFrom(isolate, page).ToV8();
}

void WebContents::SetActive(bool active) {
  if (halvek::TabHelper* const tab = halvek::TabHelper::FromWebContents(&page()))
    tab->SetActive(active);
}

void WebContents::SetPinned(bool pinned) {
  if (halvek::TabHelper* const tab = halvek::TabHelper::FromWebContents(&page()))
    tab->SetPinned(pinned);
}

void WebContents::SetTabIndex(int index) {
  if (halvek::TabHelper* const tab = halvek::TabHelper::FromWebContents(web_contents()))
    tab->set_index(index);
  Emit("set-tab-index", index);
}

bool WebContents::IsPlaceholder() const {
  const halvek::TabHelper* const tab = halvek::TabHelper::FromWebContents(web_contents());
  return tab && tab->is_placeholder();
}

bool WebContents::IsPinned() const {
  const halvek::TabHelper* const tab = halvek::TabHelper::FromWebContents(web_contents());
  return tab && tab->is_pinned();
}

void WebContents::Close(WebContents& page) {
  if (page.web_contents()) page.CloseContents();
}

v8::Local<v8::Value> WebContents::AttachGuest(vexbind::Arguments& args) {
  halvek::TabHelper* tab = halvek::TabHelper::FromWebContents(web_contents());
  if (!tab) return v8::Undefined(isolate());
  const std::optional<int> window_id = args.GetNext<int>();
  if (!window_id) throw vexbind::Error("`windowId` is a required field");
  const std::optional<int> index = args.GetNext<int>();
  // Reading the arguments may have run a script that ended the page.
  tab = halvek::TabHelper::FromWebContents(web_contents());
  if (!tab) return v8::Undefined(isolate());
  return v8::Boolean::New(isolate(), tab->AttachGuest(*window_id, index.value_or(tab->index())));
}

void WebContents::Discard() {
  if (!halvek::TabHelper::FromWebContents(web_contents())) return;
  const bool prevented = Emit("will-discard");
  halvek::TabHelper* const tab = halvek::TabHelper::FromWebContents(web_contents());
  if (!tab) return;
  Emit(prevented || !tab->Discard() ? "discard-aborted" : "discarded");
}

void WebContents::SetOwnerWindow(NativeWindow& window) {
  WindowBrowser* const browser = window.browser();
  if (window.GetWeakPtr().lock().get() != owner_window() || !observed_tabs_)
    ObserveTabStrip(browser ? &browser->tab_strip_model() : nullptr);
  CommonWebContentsDelegate::SetOwnerWindow(window);
}

void WebContents::ObserveTabStrip(TabStripModel* tabs) {
  if (observed_tabs_) observed_tabs_->RemoveObserver(this);
  observed_tabs_ = tabs;
  if (tabs) tabs->AddObserver(this);
}

void WebContents::ActiveTabChanged(content::WebContents* old_contents,
                                   content::WebContents* new_contents, int index,
                                   bool user_gesture) {
  // The new tab's wrapper speaks for both.
  if (new_contents != web_contents() && (new_contents || old_contents != web_contents())) return;
  if (new_contents) Emit("set-active", true);
  if (!old_contents) return;
  if (const auto old_page = CreateFrom(isolate(), old_contents))
    old_page->Emit("set-active", false);
}

void WebContents::TabDetachedAt(content::WebContents& contents, int index) {
  if (&contents == web_contents()) ObserveTabStrip(nullptr);
}

void WebContents::TabPinnedStateChanged(TabStripModel& model, content::WebContents& contents,
                                        int index) {
  if (&contents == web_contents()) Emit("pinned", IsPinned());
}

}  // namespace ostrel::api
