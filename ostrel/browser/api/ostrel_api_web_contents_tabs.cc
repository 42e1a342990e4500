#include "chromium_src/chrome/browser/ui/window_browser.h"
#include "halvek/browser/tabs/tab_helper.h"
#include "ostrel/browser/api/ostrel_api_session.h"
#include "ostrel/browser/api/ostrel_api_web_contents.h"
#include "ostrel/browser/api/ostrel_api_window.h"
#include "ostrel/browser/api/process_event.h"
#include "ostrel/browser/native_window.h"
#include "ostrel/browser/web_view/web_view_guest.h"
#include "platform/content/navigation_controller.h"
#include "platform/content/window_open_disposition.h"

namespace ostrel::api {

void WebContents::BuildTabsPrototype(vexbind::ObjectTemplateBuilder& prototype) {
  prototype.SetMethod("setActive", &WebContents::SetActive)
      .SetMethod("setPinned", &WebContents::SetPinned)
      .SetMethod("setTabIndex", &WebContents::SetTabIndex)
      .SetMethod("isPlaceholder", &WebContents::IsPlaceholder)
      .SetMethod("close", &WebContents::Close)
      .SetMethod("_attachGuest", &WebContents::AttachGuest)
      .SetMethod("_detachGuest", &WebContents::DetachGuest)
      .SetMethod("_clone", &WebContents::Clone)
      .SetMethod("discard", &WebContents::Discard)
      .SetMethod("executeScriptInTab", &WebContents::ExecuteScriptInTab)
      .SetProperty("pinned", &WebContents::IsPinned);
}

v8::Local<v8::Value> WebContents::FromTabID(v8::Isolate* isolate, int32_t tab_id) {
  content::WebContents* const page = halvek::TabHelper::GetTabById(tab_id);
  if (!page) return v8::Undefined(isolate);
  return CreateFrom(isolate, page).ToV8();
}

void WebContents::CreateTab(vexbind::Arguments& args) {
  if (args.Length() != 4) throw vexbind::Error("Wrong number of arguments");
  WebContents* const owner = args.GetNext<WebContents*>().value_or(nullptr);
  if (!owner) throw vexbind::Error("`owner` is a required field");
  Session* const session = args.GetNext<Session*>().value_or(nullptr);
  if (!session) throw vexbind::Error("`session` is a required field");
  const v8::Local<v8::Value> options_value = args.PeekNext();
  if (!options_value->IsObject() || options_value->IsFunction())
    throw vexbind::Error("`options` is a required field");
  const vexbind::Dictionary options(args.isolate(), options_value.As<v8::Object>());
  args.GetNext<v8::Local<v8::Value>>();
  if (!args.PeekNext()->IsFunction()) throw vexbind::Error("`callback` is a required field");
  TabCallback done = *args.GetNext<TabCallback>();

  base::DictionaryValue params;
  if (const auto src = options.Get<std::string>("src")) {
    params["src"] = *src;
  } else if (const auto url = options.Get<std::string>("url")) {
    params["src"] = *url;
  }
  // Reading the options may have run a script that ended the owner.
  if (!owner->web_contents()) return done(v8::Null(args.isolate()));
  content::WebContents* const page =
      halvek::TabHelper::CreateTab(*owner->web_contents(), session->browser_context(), params);
  owner->OnTabCreated(options, std::move(done), page);
}

void WebContents::Clone(vexbind::Arguments& args) {
  const v8::Local<v8::Value> first = args.PeekNext();
  if (first.IsEmpty() || !first->IsObject()) throw vexbind::Error("Invalid argument `options`");
  vexbind::Dictionary options(
      isolate(), first->IsFunction() ? v8::Object::New(isolate()) : first.As<v8::Object>());
  if (!first->IsFunction()) args.GetNext<v8::Local<v8::Value>>();
  const v8::Local<v8::Value> next = args.PeekNext();
  if (next.IsEmpty() || !next->IsFunction()) throw vexbind::Error("`callback` is a required field");
  TabCallback done = *args.GetNext<TabCallback>();
  options.Set("userGesture", true);

  const WebViewGuest* const guest = WebViewGuest::FromWebContents(web_contents());
  content::WebContents* const host = guest ? guest->embedder_web_contents() : nullptr;
  if (!host) return done(v8::Null(isolate()));
  content::WebContents* const clone =
      halvek::TabHelper::CreateTab(*host, web_contents()->GetBrowserContext(), {{"clone", true}});
  // It copies this page's history, as it is then, once an element shows it.
  WebViewGuest* const cloned = WebViewGuest::FromWebContents(clone);
  if (const WebViewGuest* const own = WebViewGuest::FromWebContents(web_contents()); cloned && own)
    cloned->SetOpener(*own);
  OnTabCreated(options, std::move(done), clone);
}

void WebContents::OnTabCreated(const vexbind::Dictionary& options, TabCallback done,
                               content::WebContents* tab_page) {
  const v8::HandleScope handles(isolate());
  const auto tab_wrapper = CreateFrom(isolate(), tab_page);
  if (!tab_wrapper || !web_contents()) return done(v8::Null(isolate()));
  if (!EmitOnProcess(isolate(), "on-tab-created", GetWrapper(), tab_wrapper, options.GetHandle()))
    return;  // Without Node nobody is told.

  const bool active = options.Get<bool>("active").value_or(true);
  const bool user_gesture = options.Get<bool>("userGesture").value_or(false);
  const std::optional<int> index = options.Get<int>("index");
  const bool pinned = options.Get<bool>("pinned").value_or(false);
  const std::optional<bool> auto_discardable = options.Get<bool>("autoDiscardable");
  const bool discarded = options.Get<bool>("discarded").value_or(false);
  // A tab that starts discarded shows its URL and title before it has loaded anything.
  const std::optional<std::string> restored_url = options.Get<std::string>("url");
  const std::string restored_title = options.Get<std::string>("title").value_or("");
  const int window_id = options.Get<int>("windowId").value_or(-1);
  const int opener_tab_id = options.Get<int>("openerTabId").value_or(-1);
  // The listeners, or the getters of the options, may have ended either page.
  halvek::TabHelper* const tab = halvek::TabHelper::FromWebContents(tab_wrapper->web_contents());
  if (!tab || !web_contents()) return done(v8::Null(isolate()));

  tab->SetActive(active);
  if (index) tab->set_index(*index);
  if (pinned) tab->SetPinned(true);
  if (auto_discardable) tab->SetAutoDiscardable(*auto_discardable);
  if (discarded && !active) {
    if (restored_url) {
      tab_wrapper->web_contents()->GetController().Restore(
          {.url = GURL(*restored_url), .title = restored_title});
    }
    tab->Discard();
  }
  if (window_id != -1) {
    Window* const window = Window::FromWeakMapID(isolate(), window_id);
    WindowBrowser* const browser = window ? window->window().browser() : nullptr;
    if (browser) {
      tab->SetWindowId(browser->id());
      tab->SetBrowser(browser);
    }
  }
  content::WebContents* source = web_contents();
  if (opener_tab_id != -1) {
    tab->set_opener_tab_id(opener_tab_id);
    if (content::WebContents* const opener = halvek::TabHelper::GetTabById(opener_tab_id))
      source = opener;
  }
  bool was_blocked = false;
  AddNewContents(*source, *tab_wrapper->web_contents(),
                 active ? content::WindowOpenDisposition::kForegroundTab
                        : content::WindowOpenDisposition::kBackgroundTab,
                 {}, user_gesture, was_blocked);
  if (was_blocked) {
    // The tab is this call's own, and goes with its guest.
    if (WebViewGuest* const guest = WebViewGuest::FromWebContents(tab_wrapper->web_contents()))
      guest->Destroy();
    else if (tab_wrapper->web_contents())
      tab_wrapper->web_contents()->Destroy();
  }
  if (was_blocked || !tab_wrapper->web_contents()) return done(v8::Null(isolate()));
  done(tab_wrapper.ToV8());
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

v8::Local<v8::Value> WebContents::DetachGuest() {
  halvek::TabHelper* const tab = halvek::TabHelper::FromWebContents(web_contents());
  if (!tab) return v8::Undefined(isolate());
  const auto replacement = CreateFrom(isolate(), tab->DetachGuest());
  if (!replacement) return v8::Null(isolate());
  return replacement.ToV8();
}

bool WebContents::ExecuteScriptInTab(vexbind::Arguments& args) {
  halvek::TabHelper* const tab = halvek::TabHelper::FromWebContents(web_contents());
  return tab && tab->ExecuteScriptInTab(args);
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
  if (&window != owner_window() || !observed_tabs_)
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
  // The new tab's wrapper speaks for both, and the old one's when the new one does not listen.
  const v8::HandleScope handles(isolate());
  WebContents* const new_page = new_contents ? CreateFrom(isolate(), new_contents).get() : nullptr;
  const bool speaks =
      new_contents == web_contents() ||
      (old_contents == web_contents() && (!new_page || new_page->observed_tabs_ != observed_tabs_));
  if (!web_contents() || !speaks) return;
  if (new_page) new_page->Emit("set-active", true);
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
