#include "ostrel/browser/api/ostrel_api_session.h"

#include "halvek/browser/api/halvek_api_extension.h"
#include "ostrel/browser/api/ostrel_api_autofill.h"
#include "ostrel/browser/api/ostrel_api_content_settings.h"
#include "ostrel/browser/api/ostrel_api_cookies.h"
#include "ostrel/browser/api/ostrel_api_download_item.h"
#include "ostrel/browser/api/ostrel_api_protocol.h"
#include "ostrel/browser/api/ostrel_api_spell_checker.h"
#include "ostrel/browser/api/ostrel_api_user_prefs.h"
#include "ostrel/browser/api/ostrel_api_web_request.h"
#include "ostrel/browser/browser.h"
#include "ostrel/common/native_module.h"
#include "ostrel/common/vexbind_converters/content_converter.h"
#include "ostrel/common/vexbind_converters/value_converter.h"

namespace ostrel::api {
namespace {

// By id. These handles keep the sessions from being collected.
auto& g_sessions = *new std::map<int, v8::Global<v8::Object>>;

vexbind::Handle<Session> FromPartition(v8::Isolate* isolate, const std::string& partition,
                                       std::optional<base::DictionaryValue> options) {
  if (!Browser::Get().is_ready())
    throw vexbind::Error("Session can only be received when app is ready");
  return Session::FromPartition(isolate, partition, options.value_or(base::DictionaryValue()));
}

void Initialize(vexbind::Dictionary& exports) {
  exports.Set("Session", Session::GetConstructor(exports.isolate()))
      .SetMethod("fromPartition", &FromPartition)
      .SetMethod("getAllSessions", &Session::GetAll);
}

const NativeModule kModule("ostrel_browser_session", &Initialize);

}  // namespace

void Session::BuildPrototype(vexbind::ObjectTemplateBuilder& prototype) {
  BuildNetworkPrototype(prototype);
  prototype.SetMethod("getCacheSize", &Session::GetCacheSize)
      .SetMethod("clearCache", &Session::ClearCache)
      .SetMethod("clearStorageData", &Session::ClearStorageData)
      .SetMethod("clearHistory", &Session::ClearHistory)
      .SetMethod("flushStorageData", &Session::FlushStorageData)
      .SetMethod("setDownloadPath", &Session::SetDownloadPath)
      .SetMethod("equal", &Session::Equal)
      .SetProperty("partition", &Session::Partition)
      .SetProperty("userPrefs", &Session::GetService<UserPrefs>)
      .SetProperty("cookies", &Session::GetService<Cookies>)
      .SetProperty("contentSettings", &Session::GetService<ContentSettings>)
      .SetProperty("protocol", &Session::GetService<Protocol>)
      .SetProperty("webRequest", &Session::GetService<WebRequest>)
      .SetProperty("spellChecker", &Session::GetService<SpellChecker>)
      .SetProperty("extensions", &Session::GetService<halvek::api::Extension>)
      .SetProperty("autofill", &Session::GetService<Autofill>);
}

vexbind::Handle<Session> Session::FromPartition(v8::Isolate* isolate, const std::string& partition,
                                                const base::DictionaryValue& options) {
  return CreateFrom(isolate, halvek::HalvekBrowserContext::FromPartition(partition, options));
}

vexbind::Handle<Session> Session::CreateFrom(v8::Isolate* isolate,
                                             content::BrowserContext& browser_context) {
  if (Session* const existing = FromWrappedClass(isolate, browser_context))
    return vexbind::CreateHandle(existing);

  auto& context = halvek::HalvekBrowserContext::FromBrowserContext(browser_context);
  const vexbind::Handle<Session> session = Init(isolate, std::make_unique<Session>(context));
  if (session) {
    session->AttachAsUserData(context);
    g_sessions[session->ID()].Reset(isolate, session.ToV8());
  }
  return session;
}

Session::Session(halvek::HalvekBrowserContext& browser_context)
    : browser_context_(browser_context) {}

void Session::AfterInit() {
  auto& downloads = content::DownloadManager::Get(browser_context_);
  downloads_subscription_ =
      downloads.OnDownloadCreated(std::bind_front(&Session::OnDownloadCreated, this));
  WhenListenedTo("will-download", [&downloads] { downloads.WatchResponseHeaders(); });
}

void Session::OnDownloadCreated(content::DownloadItem& download) {
  const v8::HandleScope handles(isolate());
  if (Emit("will-download", DownloadItem::Create(isolate(), download), download.GetWebContents())) {
    download.Cancel();
    download.Remove();
  }
}

void Session::WillDestroy() {
  downloads_subscription_.reset();
  g_sessions.erase(ID());
  services_.clear();
}

template <typename T>
v8::Local<v8::Value> Session::GetService() {
  v8::Global<v8::Object>& service = services_[T::kClassName];
  if (service.IsEmpty()) service.Reset(isolate(), T::Create(isolate(), browser_context_).ToV8());
  return service.Get(isolate());
}

}  // namespace ostrel::api
