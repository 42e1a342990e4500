#pragma once

#include <QWebEngineProfile>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "platform/base/lifetime.h"
#include "platform/base/supports_user_data.h"
#include "platform/base/task_runner.h"
#include "platform/content/qt/devtools/devtools_session.h"

class QWebEngineNewWindowRequest;
class QWebEnginePage;

namespace content {

class BrowserContext;
class DevToolsTarget;
class EnginePage;
class ProxySettingsFile;

// The engine's side of a BrowserContext. Its user data goes after its pages and before the Qt
// profile.
class EngineProfile : public base::SupportsUserData {
 public:
  explicit EngineProfile(BrowserContext& context);
  ~EngineProfile();

  BrowserContext& context() const { return context_; }
  QWebEngineProfile& qt_profile() const { return *qt_profile_; }
  std::weak_ptr<EngineProfile> GetWeakPtr() { return lifetime_.Weak(this); }

  // Sends a command that acts on the whole profile but needs a page's session, such as those for
  // cookies. The first makes a hidden page, which no feature is told about.
  void Send(std::string_view method, base::Value params, DevToolsSession::ReplyCallback done);
  // Ends that page and its renderer. Commands that are under way fail.
  void CloseSession();

  // Runs `task` once the profile's network is there to stay, at once or later.
  void WhenSettled(base::Task task);

  // Empty, or what is no list of languages, stands for the system's.
  void SetAcceptLanguages(const std::string& languages);

  // Those that exist, in no order.
  static const std::set<EngineProfile*>& All();
  bool has_had_pages() const { return has_had_pages_; }

  EnginePage& CreatePage();
  // The page that Qt makes for what `opener` asked for.
  EnginePage& AdoptPage(EnginePage& opener, QWebEngineNewWindowRequest& request);
  // Those that are not being destroyed.
  std::vector<EnginePage*> pages() const;
  void DestroyPages();
  void DeletePageSoon(EnginePage& page);

 private:
  DevToolsSession& session();
  // Holds pages and commands back until `step` has run `done`. Steps run one after another.
  using SettlingStep = std::function<void(base::Task done)>;
  void SettleWith(SettlingStep step);
  void RunSettlingStep();
  EnginePage& AddPage(std::unique_ptr<EnginePage> page);

  BrowserContext& context_;
  const std::unique_ptr<ProxySettingsFile> proxy_settings_;
  std::unique_ptr<QWebEngineProfile> qt_profile_;
  std::unique_ptr<QWebEnginePage> hidden_page_;
  std::unique_ptr<DevToolsTarget> hidden_target_;
  std::map<EnginePage*, std::unique_ptr<EnginePage>> pages_;
  // Those that wait for the network to settle.
  std::optional<std::vector<base::Task>> unsettled_;
  std::deque<SettlingStep> settling_steps_;
  bool is_session_wanted_ = false;
  bool has_had_pages_ = false;
  base::Lifetime lifetime_;
};

}  // namespace content
