#include "platform/content/qt/engine_profile.h"

#include <QLocale>
#include <QRegularExpression>

#include "platform/base/files.h"
#include "platform/base/startup_trace.h"
#include "platform/content/browser_context.h"
#include "platform/content/content_browser_client.h"
#include "platform/content/content_client.h"
#include "platform/content/qt/devtools/devtools_channel.h"
#include "platform/content/qt/devtools/target_registry.h"
#include "platform/content/qt/engine.h"
#include "platform/content/qt/engine_settings.h"
#include "platform/content/qt/network/proxy_settings_file.h"
#include "platform/content/qt/page/engine_page.h"
#include "platform/content/qt/storage/engine_storage_partition.h"
#include "platform/net/url_request_context.h"

namespace content {
namespace {

std::unique_ptr<QWebEngineProfile> CreateQtProfile(const BrowserContext& context) {
  static bool is_first = true;
  std::optional<ScopedEngineSettings> settings;
  if (std::exchange(is_first, false)) settings.emplace();

  if (context.IsOffTheRecord()) return std::make_unique<QWebEngineProfile>();

  const std::filesystem::path path = context.GetPath();
  base::CreatePrivateDirectory(path);
  // Qt leaves an empty folder of this name elsewhere, so it must not be the partition's.
  auto profile = std::make_unique<QWebEngineProfile>("Default");
  profile->setPersistentStoragePath(QString::fromStdString(path));
  profile->setCachePath(QString::fromStdString(path));
  // The engine would write cookie values in clear; the storage partition keeps them instead.
  profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
  return profile;
}

std::set<EngineProfile*>& AllProfiles() {
  static auto* const profiles = new std::set<EngineProfile*>;
  return *profiles;
}

}  // namespace

const std::set<EngineProfile*>& EngineProfile::All() { return AllProfiles(); }

EngineProfile::EngineProfile(BrowserContext& context)
    : context_(context),
      proxy_settings_(std::make_unique<ProxySettingsFile>(
          context.GetRequestContext().connection_settings().proxy_service)) {
  proxy_settings_->WhileVisible([this] { qt_profile_ = CreateQtProfile(context_); });
  // The first profile has started the engine by now.
  base::MarkStartup("engine");
  qt_profile_->setHttpUserAgent(QString::fromStdString(GetContentClient().GetUserAgent()));
  SetAcceptLanguages(GetBrowserClient().GetAcceptLangs());
  AllProfiles().insert(this);
  if (!context.UsesHttpCache()) {
    qt_profile_->setHttpCacheType(QWebEngineProfile::NoCache);
    // Qt clears the disk cache of a profile that it is told to keep none, and when that is done
    // it starts the profile's network over, which strands the requests under way: a page's first
    // load would never end. The engine's own clearing comes after Qt's, so its answer means the
    // end of that.
    SettleWith([this](base::Task done) {
      session().Send("Network.clearBrowserCache", {}, [done](const auto&) { done(); });
    });
  }
  if (!context.IsOffTheRecord()) {
    auto& partition = SetUserData(std::make_unique<EngineStoragePartition>(*this));
    // The hidden page is made only when there is something to restore: one that is closed
    // before the engine has announced its target would be paired with the next page instead.
    SettleWith([this, &partition](base::Task done) {
      partition.RestoreCookies([this]() -> DevToolsSession& { return session(); }, std::move(done));
    });
  }
}

EngineProfile::~EngineProfile() {
  AllProfiles().erase(this);
  pages_.clear();
  ClearUserData();
}

void EngineProfile::Send(std::string_view method, base::Value params,
                         DevToolsSession::ReplyCallback done) {
  is_session_wanted_ = true;
  WhenSettled([this, method = std::string(method), params = std::move(params),
               done = std::move(done)]() mutable {
    session().Send(method, std::move(params), std::move(done));
  });
}

void EngineProfile::SettleWith(SettlingStep step) {
  if (!unsettled_) unsettled_.emplace();
  settling_steps_.push_back(std::move(step));
  if (settling_steps_.size() == 1) RunSettlingStep();
}

void EngineProfile::RunSettlingStep() {
  const SettlingStep step = settling_steps_.front();
  step(lifetime_.Guard([this] {
    settling_steps_.pop_front();
    if (!settling_steps_.empty()) return RunSettlingStep();
    const std::vector<base::Task> waiting = std::move(*unsettled_);
    unsettled_.reset();
    for (const base::Task& task : waiting) task();
    if (!is_session_wanted_) CloseSession();
  }));
}

void EngineProfile::WhenSettled(base::Task task) {
  if (!unsettled_) return task();
  unsettled_->push_back(std::move(task));
}

DevToolsSession& EngineProfile::session() {
  if (!hidden_page_) {
    Engine& engine = Engine::Get();
    hidden_page_ = std::make_unique<QWebEnginePage>(qt_profile_.get());
    hidden_target_ =
        std::make_unique<DevToolsTarget>(engine.channel(), DevToolsTarget::Type::kPage, nullptr);
    engine.targets().Attach(*hidden_page_, *hidden_target_);
  }
  return hidden_target_->session();
}

void EngineProfile::CloseSession() {
  is_session_wanted_ = false;
  if (unsettled_) return;  // It would take the answer with it.
  hidden_target_.reset();
  hidden_page_.reset();
}

void EngineProfile::SetAcceptLanguages(const std::string& languages) {
  // The engine puts the text into a header unchecked.
  static const QRegularExpression kLanguages(R"(\A[\w-]+(,[\w-]+)*\z)");
  QString list = QString::fromStdString(languages);
  if (!kLanguages.match(list).hasMatch())
    list = QLocale().language() == QLocale::C ? "en-US" : QLocale().name();
  qt_profile_->setHttpAcceptLanguage(list.replace('_', '-'));
}

EnginePage& EngineProfile::CreatePage() { return AddPage(std::make_unique<EnginePage>(*this)); }

EnginePage& EngineProfile::AdoptPage(EnginePage& opener, QWebEngineNewWindowRequest& request) {
  return AddPage(std::make_unique<EnginePage>(*this, opener, request));
}

EnginePage& EngineProfile::AddPage(std::unique_ptr<EnginePage> owned) {
  EnginePage& page = *owned;
  pages_[&page] = std::move(owned);
  has_had_pages_ = true;
  Engine::Get().NotifyFeatures(&EngineFeature::PageCreated, page);
  return page;
}

std::vector<EnginePage*> EngineProfile::pages() const {
  std::vector<EnginePage*> pages;
  for (const auto& [page, owned] : pages_) {
    if (!page->IsBeingDestroyed()) pages.push_back(page);
  }
  return pages;
}

void EngineProfile::DestroyPages() {
  for (EnginePage* page : pages()) page->Destroy();
}

// Once the engine has done what the page's features last told it, such as to fail the requests
// that they held: a page that goes lets them go on.
void EngineProfile::DeletePageSoon(EnginePage& page) {
  Engine::Get().browser_session().Send(
      "Browser.getVersion", {}, lifetime_.Guard([this, &page](auto&) {
        Engine::Get().channel().PostWhenIdle(
            lifetime_.Guard([this, &page] { pages_.extract(&page); }));
      }));
}

}  // namespace content
