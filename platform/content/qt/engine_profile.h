#pragma once

#include <QWebEngineProfile>
#include <map>
#include <memory>
#include <vector>

#include "platform/base/lifetime.h"
#include "platform/base/supports_user_data.h"

class QWebEngineNewWindowRequest;
class QWebEnginePage;

namespace content {

class BrowserContext;
class DevToolsSession;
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

  // For commands that act on a whole profile but need a page's session, such as those for
  // cookies. The first call makes a hidden page, which no feature is told about.
  DevToolsSession& session();
  // Ends that page and its renderer. Commands that are under way fail.
  void CloseSession();

  // Empty, or what is no list of languages, stands for the system's.
  void SetAcceptLanguages(const std::string& languages);

  EnginePage& CreatePage();
  // The page that Qt makes for what `opener` asked for.
  EnginePage& AdoptPage(EnginePage& opener, QWebEngineNewWindowRequest& request);
  // Those that are not being destroyed.
  std::vector<EnginePage*> pages() const;
  void DestroyPages();
  void DeletePageSoon(EnginePage& page);

 private:
  EnginePage& AddPage(std::unique_ptr<EnginePage> page);

  BrowserContext& context_;
  const std::unique_ptr<ProxySettingsFile> proxy_settings_;
  std::unique_ptr<QWebEngineProfile> qt_profile_;
  std::unique_ptr<QWebEnginePage> hidden_page_;
  std::unique_ptr<DevToolsTarget> hidden_target_;
  std::map<EnginePage*, std::unique_ptr<EnginePage>> pages_;
  base::Lifetime lifetime_;
};

}  // namespace content
