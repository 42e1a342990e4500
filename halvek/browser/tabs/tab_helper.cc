#include "halvek/browser/tabs/tab_helper.h"

#include <map>
#include <memory>

#include "chromium_src/chrome/browser/browser_process_impl.h"
#include "chromium_src/chrome/browser/resource_coordinator/tab_manager.h"
#include "chromium_src/chrome/browser/sessions/tab_id_helper.h"
#include "chromium_src/chrome/browser/ui/window_browser.h"
#include "halvek/browser/extensions/extension_registry.h"
#include "halvek/browser/guest_view/guest_view_manager.h"
#include "halvek/browser/halvek_browser_context.h"
#include "ostrel/browser/native_window.h"
#include "ostrel/browser/web_view/web_view_guest.h"
#include "ostrel/common/vexbind_converters/value_converter.h"
#include "platform/base/files.h"
#include "platform/base/task_runner.h"
#include "platform/content/navigation_controller.h"
#include "platform/content/web_contents.h"
#include "platform/ui/window.h"
#include "vexbind/arguments.h"
#include "vexbind/dictionary.h"
#include "vexbind/error.h"

namespace halvek {
namespace {

// An extension's script file that a tab runs.
constexpr size_t kMaxScriptFileSize = 16 << 20;

// The tabs by id, from their first renderer on.
std::map<int32_t, TabHelper*>& TabRegistry() {
  static auto& registry = *new std::map<int32_t, TabHelper*>;
  return registry;
}

TabManager& GetTabManager() { return BrowserProcessImpl::Get().GetTabManager(); }

int32_t AdoptTabId(content::WebContents& contents) {
  if (!contents.GetUserData<TabIdHelper>()) TabIdHelper::CreateForWebContents(contents);
  return TabIdHelper::IdForTab(&contents);
}

}  // namespace

void TabHelper::CreateForWebContents(content::WebContents& contents) {
  if (!FromWebContents(&contents)) contents.SetUserData(std::make_unique<TabHelper>(contents));
}

TabHelper* TabHelper::FromWebContents(const content::WebContents* contents) {
  return contents ? contents->GetUserData<TabHelper>() : nullptr;
}

int32_t TabHelper::IdForWebContents(const content::WebContents* contents) {
  return TabIdHelper::IdForTab(contents);
}

content::WebContents* TabHelper::GetTabById(int32_t tab_id) {
  const auto found = TabRegistry().find(tab_id);
  if (found == TabRegistry().end() || !found->second->render_process_id_) return nullptr;
  return found->second->web_contents();
}

content::WebContents* TabHelper::CreateTab(content::WebContents& owner,
                                           content::BrowserContext& context,
                                           const base::DictionaryValue& create_params) {
  base::DictionaryValue params = create_params;
  HalvekBrowserContext& own = HalvekBrowserContext::FromBrowserContext(context);
  params["partition"] = own.partition_with_prefix();
  if (Profile& parent = own.GetOriginalProfile(); &parent != &own)
    params["parent_partition"] = static_cast<HalvekBrowserContext&>(parent).partition_with_prefix();
  ostrel::WebViewGuest* const guest = ostrel::WebViewGuest::Create(owner, params);
  return guest ? guest->web_contents() : nullptr;
}

TabHelper::TabHelper(content::WebContents& contents)
    : content::WebContentsObserver(&contents), tab_id_(AdoptTabId(contents)) {
  SetWindowId(-1);
  BrowserList::AddObserver(this);
  // From now on, memory pressure may discard tabs.
  GetTabManager();
}

TabHelper::~TabHelper() {
  BrowserList::RemoveObserver(this);
  if (browser_) Leave();
  if (const auto entry = TabRegistry().find(tab_id_);
      entry != TabRegistry().end() && entry->second == this)
    TabRegistry().erase(entry);
}

ostrel::WebViewGuest* TabHelper::GetWebViewGuest() const {
  return ostrel::WebViewGuest::FromWebContents(web_contents());
}

void TabHelper::SetWindowId(int32_t window_id) {
  if (!web_contents()) return;
  TabIdHelper* const ids = web_contents()->GetUserData<TabIdHelper>();
  if (ids && TabIdHelper::IdForWindowContainingTab(web_contents()) != window_id)
    ids->SetWindowId(window_id);
}

int32_t TabHelper::GetWindowId() const {
  return TabIdHelper::IdForWindowContainingTab(web_contents());
}

int TabHelper::GetTabIndex() const {
  return browser_ ? browser_->tab_strip_model().GetIndexOfWebContents(web_contents()) : -1;
}

bool TabHelper::IsActive() const {
  if (!browser_) return activation_pending_;
  return web_contents() && browser_->tab_strip_model().GetActiveWebContents() == web_contents();
}

void TabHelper::SetActive(bool active) {
  if (!web_contents()) return;
  if (!active) {
    activation_pending_ = false;
    web_contents()->WasHidden();
    return;
  }
  if (IsDiscarded()) Undiscard();
  if (browser_ && GetTabIndex() != -1) {
    browser_->tab_strip_model().ActivateTabAt(GetTabIndex(), true);
    if (web_contents()) web_contents()->WasShown();
  } else {
    activation_pending_ = true;
  }
  CheckRunDetached();
}

void TabHelper::Undiscard() {
  if (!web_contents()) return;
  content::WebContents& contents = *web_contents();
  TabManager::ResetDiscardData(contents);
  // The engine loads a page that it discarded once it is shown.
  if (!std::exchange(discarded_, false)) return;
  if (!contents.GetController().IsInitialNavigation())
    return contents.GetController().Reload(content::ReloadType::kNormal);
  if (ostrel::WebViewGuest* const guest = GetWebViewGuest()) guest->NavigateToSrcIfInitial();
}

void TabHelper::SetPinned(bool pinned) {
  if (pinned_ == pinned) return;
  pinned_ = pinned;
  if (browser_ && GetTabIndex() != -1)
    browser_->tab_strip_model().SetTabPinned(GetTabIndex(), pinned);
  placeholder_ = pinned;
  if (ostrel::WebViewGuest* const guest = GetWebViewGuest(); guest && !pinned)
    guest->SetCanRunDetached(true);
}

void TabHelper::SetAutoDiscardable(bool auto_discardable) {
  if (web_contents()) GetTabManager().SetTabAutoDiscardable(*web_contents(), auto_discardable);
}

bool TabHelper::IsDiscarded() const {
  return discarded_ || (web_contents() && GetTabManager().IsTabDiscarded(*web_contents()));
}

bool TabHelper::Discard() {
  if (!web_contents()) return false;
  // A guest that no element shows has loaded nothing to give back: it only stays unloaded.
  const ostrel::WebViewGuest* const guest = GetWebViewGuest();
  if (!guest || guest->attached()) return GetTabManager().DiscardWebContents(*web_contents());
  discarded_ = true;
  TabManager::GetDiscardData(*web_contents()).is_discarded = true;
  SetAutoDiscardable(false);
  return true;
}

void TabHelper::SetBrowser(WindowBrowser* browser) {
  if (browser == browser_) return;
  if (browser_) {
    if (const int at = GetTabIndex(); at != -1) browser_->tab_strip_model().DetachWebContentsAt(at);
    if (browser_) Leave();
  }
  if (!browser || !web_contents()) return;
  Join(*browser);
  browser->tab_strip_model().AppendWebContents(*web_contents(), false);
}

void TabHelper::Join(WindowBrowser& browser) {
  browser_ = &browser;
  browser.tab_strip_model().AddObserver(this);
  if (browser.window()) browser.window()->AddObserver(this);
}

void TabHelper::Leave() {
  WindowBrowser* const browser = std::exchange(browser_, nullptr);
  browser->tab_strip_model().RemoveObserver(this);
  if (browser->window()) browser->window()->RemoveObserver(this);
  index_ = -1;
}

bool TabHelper::AttachGuest(int32_t window_id, int index) {
  WindowBrowser* target = nullptr;
  for (WindowBrowser* browser : BrowserList::GetInstance().browsers()) {
    if (browser->id() == window_id) target = browser;
  }
  if (!target || !web_contents()) return false;
  index_ = index;
  TabStripModel& tabs = target->tab_strip_model();
  content::WebContents* replaced = nullptr;
  for (int at = 0; at < tabs.count(); ++at) {
    const TabHelper* const other = FromWebContents(tabs.GetWebContentsAt(at));
    if (other && other != this && other->index_ == index) replaced = tabs.GetWebContentsAt(at);
  }
  if (!replaced) return true;
  // A page is in one strip at a time.
  SetBrowser(nullptr);
  index_ = index;
  if (web_contents())
    tabs.ReplaceWebContentsAt(tabs.GetIndexOfWebContents(replaced), *web_contents());
  return true;
}

content::WebContents* TabHelper::DetachGuest() {
  const ostrel::WebViewGuest* const guest = GetWebViewGuest();
  if (!guest || !guest->attached() || !browser_ || GetTabIndex() == -1) return nullptr;
  TabStripModel& tabs = browser_->tab_strip_model();
  content::WebContents* const replacement =
      GetTabManager().CreateReplacementWebContents(tabs, *web_contents());
  TabHelper* const stand_in = FromWebContents(replacement);
  if (!stand_in || !web_contents() || GetTabIndex() == -1) return nullptr;
  replacement->GetController().CopyStateFrom(web_contents()->GetController());
  stand_in->index_ = index_;
  stand_in->pinned_ = pinned_;
  stand_in->close_pending_ = std::exchange(close_pending_, false);
  stand_in->placeholder_ = true;
  tabs.ReplaceWebContentsAt(GetTabIndex(), *replacement);
  return replacement;
}

bool TabHelper::ExecuteScriptInTab(vexbind::Arguments& args) {
  using Callback = std::function<void(std::string, GURL, base::Value)>;
  const auto extension_id = args.GetNext<std::string>();
  if (!extension_id) throw vexbind::Error("extensionId is a required field");
  const auto code = args.GetNext<std::string>();
  if (!code) throw vexbind::Error("codeString is a required field");
  const v8::Local<v8::Value> options_value = args.PeekNext();
  if (options_value.IsEmpty() || !options_value->IsObject() || options_value->IsFunction() ||
      options_value->IsArray())
    throw vexbind::Error("options is a required field");
  const vexbind::Dictionary options(args.isolate(), options_value.As<v8::Object>());
  args.GetNext<v8::Local<v8::Value>>();
  std::optional<Callback> done;
  if (const v8::Local<v8::Value> next = args.PeekNext(); !next.IsEmpty() && next->IsFunction())
    done = args.GetNext<Callback>();

  const std::string file = options.Get<std::string>("file").value_or("");
  content::ScriptInjection injection{
      .code = *code,
      .world_name = *extension_id,
      .main_world = options.Get<bool>("mainWorld").value_or(false),
      .all_frames = options.Get<bool>("allFrames").value_or(false),
      .frame_id = options.Get<int>("frameId").value_or(0),
      .match_about_blank = options.Get<bool>("matchAboutBlank").value_or(false),
      .wants_result = done.has_value(),
  };
  const std::string run_at = options.Get<std::string>("runAt").value_or("undefined");
  if (run_at == "document_start")
    injection.run_at = content::ScriptInjection::RunAt::kDocumentStart;
  if (run_at == "document_end") injection.run_at = content::ScriptInjection::RunAt::kDocumentEnd;
  if (run_at == "document_idle") injection.run_at = content::ScriptInjection::RunAt::kDocumentIdle;
  // The getters of the options may have ended the page.
  if (!web_contents() || web_contents()->IsBeingDestroyed()) return false;
  const auto answer = [done = std::move(done)](const std::string& error, const GURL& url,
                                               base::Value result) {
    if (done) (*done)(error, url, std::move(result));
  };
  if (file.empty()) {
    web_contents()->ExecuteScript(injection, answer);
    return true;
  }

  // Else the script is one of the extension's files, and the code goes unused.
  const auto extension =
      extensions::ExtensionRegistry::Get(web_contents()->GetBrowserContext())
          .GetExtensionById(*extension_id, extensions::ExtensionRegistry::kEnabled);
  const std::optional<std::filesystem::path> path =
      extension ? base::ResolveInside(extension->path, file) : std::nullopt;
  if (!path) return false;
  base::PostTaskAndReply(
      base::FileThread(), [path = *path] { return base::ReadFile(path, kMaxScriptFileSize); },
      lifetime_.Guard([this, injection, answer,
                       url = extension->GetResourceURL(file)](base::ReadFileResult read) mutable {
        if (!read.contents) return answer("Failed to load file: " + url.spec(), GURL(), nullptr);
        if (!web_contents() || web_contents()->IsBeingDestroyed()) return;
        injection.code = std::move(*read.contents);
        web_contents()->ExecuteScript(injection, answer);
      }));
  return true;
}

void TabHelper::DidAttach() {
  CheckClosePending();
  if (activation_pending_ && browser_ && GetTabIndex() != -1) {
    browser_->tab_strip_model().ActivateTabAt(GetTabIndex(), true);
    activation_pending_ = false;
  }
  ostrel::WebViewGuest* const guest = GetWebViewGuest();
  if (!placeholder_ || !guest) return;
  guest->SetCanRunDetached(false);
  if (pinned_ || IsDiscarded()) return CheckRunDetached();
  // A stand-in has served its time once the tab it stood for is shown.
  base::UiThread().PostTask([&manager = guest->manager(), id = guest->guest_instance_id()] {
    if (GuestViewBase* const stand_in = manager.GetGuestByInstanceId(id)) stand_in->Destroy();
  });
}

void TabHelper::CheckRunDetached() {
  ostrel::WebViewGuest* const guest = GetWebViewGuest();
  if (close_pending_ || !pinned_ || !placeholder_ || !guest || !guest->attached() || !browser_ ||
      BrowserList::GetInstance().GetLastActive() != browser_)
    return;
  placeholder_ = false;
  guest->SetCanRunDetached(true);
  guest->NavigateToSrcIfInitial();
}

void TabHelper::CheckClosePending() {
  if (close_pending_ && browser_ && browser_->window()) browser_->window()->Close();
}

void TabHelper::RenderViewCreated(int process_id) {
  render_process_id_ = process_id;
  TabRegistry()[tab_id_] = this;
}

void TabHelper::RenderViewDeleted(int process_id) {
  if (process_id == render_process_id_) render_process_id_ = 0;
}

void TabHelper::OnVisibilityChanged(bool visible) {
  if (visible && IsDiscarded()) Undiscard();
}

void TabHelper::WebContentsDestroyed() {
  if (browser_) SetBrowser(nullptr);
  TabRegistry().erase(tab_id_);
}

void TabHelper::OnBrowserRemoved(WindowBrowser& browser) {
  CheckClosePending();
  if (&browser == browser_) Leave();
}

void TabHelper::OnBrowserSetLastActive(WindowBrowser& browser) {
  CheckClosePending();
  CheckRunDetached();
}

void TabHelper::WillCloseWindow(bool& prevent_default) {
  close_pending_ = false;
  if (!browser_ || !pinned_ || placeholder_ || IsQuitting() ||
      BrowserList::GetInstance().browsers().size() < 2)
    return;
  if (ostrel::NativeWindow* const window = browser_->window()) {
    window->widget().Deactivate();
    window->widget().Hide();
  }
}

void TabHelper::TabDetachedAt(content::WebContents& contents, int index) {
  if (&contents == web_contents() && browser_) Leave();
}

void TabHelper::TabReplacedAt(TabStripModel& model, content::WebContents& old_contents,
                              content::WebContents& new_contents, int index) {
  if (&old_contents != web_contents() || !browser_) return;
  TabHelper* const successor = FromWebContents(&new_contents);
  WindowBrowser& browser = *browser_;
  const int taken_index = index_;
  Leave();
  old_contents.WasHidden();
  if (!successor) return;
  successor->index_ = taken_index;
  successor->pinned_ = pinned_;
  successor->Join(browser);
  ostrel::WebViewGuest* const old_guest = GetWebViewGuest();
  ostrel::WebViewGuest* const new_guest = successor->GetWebViewGuest();
  if (!old_guest || !new_guest) return;
  new_guest->SetCreateParams(old_guest->create_params());
  new_guest->TabIdChanged();
  // The element that showed the old tab shows the new one: told by the new guest, the element
  // that shows it already would only keep it, and the tab would never reach its new window.
  old_guest->WillDetach();
  old_guest->DispatchAttachGuest(new_guest->guest_instance_id());
}

void TabHelper::TabPinnedStateChanged(TabStripModel& model, content::WebContents& contents,
                                      int index) {
  if (&contents == web_contents()) CheckRunDetached();
}

void TabHelper::TabStripModelDeleted() {
  if (browser_) Leave();
}

}  // namespace halvek
