#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "chromium_src/chrome/browser/custom_handlers/job_interceptor_factory.h"
#include "chromium_src/chrome/browser/profiles/profile.h"
#include "halvek/browser/content_settings/content_settings_policy.h"
#include "halvek/browser/halvek_permission_manager.h"

namespace halvek {

// The class of every storage partition. A context lasts until the browser process shuts down.
//
// A context may derive from a base context, whose user preferences and zoom levels it follows: one
// in memory from its namesake on disk, and one on disk from the "parent_partition" of its options.
class HalvekBrowserContext : public Profile {
 public:
  // "" and "persist:NAME" are on disk; any other string is the name of a context in memory.
  // Options count only when the context is made.
  static HalvekBrowserContext& FromPartition(std::string_view partition,
                                             const base::DictionaryValue& options = {});
  static HalvekBrowserContext& From(std::string_view name, Storage storage,
                                    const base::DictionaryValue& options = {});

  static HalvekBrowserContext& FromBrowserContext(content::BrowserContext& context) {
    return static_cast<HalvekBrowserContext&>(context);
  }

  ~HalvekBrowserContext() override;

  // The string that FromPartition turns into this context.
  std::string partition_with_prefix() const;

  // Only a context without a base context reads its own registry.
  base::PrefRegistry& pref_registry() { return pref_registry_; }

  // An in-memory companion made from now on keeps its value of the preference to itself.
  void AddOverlayPref(std::string path) { overlay_pref_names_.insert(std::move(path)); }

  // content::BrowserContext:
  HalvekPermissionManager& GetPermissionManager() override { return *permission_manager_; }
  std::shared_ptr<content::ContentPolicy> GetContentPolicy() override { return content_policy_; }
  ContentSettingsPolicy& content_settings_policy() { return *content_policy_; }

  // Profile:
  Profile& GetOriginalProfile() override { return base_context_ ? *base_context_ : *this; }
  base::PrefService& user_prefs() override { return *user_prefs_; }

 private:
  HalvekBrowserContext(std::string name, Storage storage, const base::DictionaryValue& options,
                       HalvekBrowserContext* base_context);

  std::unique_ptr<base::PrefService> CreateUserPrefs();

  // sanvo::URLRequestContextGetter::Delegate:
  std::unique_ptr<net::NetworkDelegate> CreateNetworkDelegate() override;
  std::unique_ptr<net::URLRequestJobFactory> CreateURLRequestJobFactory() override;

  HalvekBrowserContext* const base_context_;
  std::unique_ptr<HalvekBrowserContext> off_the_record_context_;

  base::PrefRegistry pref_registry_;
  base::PrefService::Names overlay_pref_names_;
  std::unique_ptr<base::PrefService> user_prefs_;
  std::optional<HalvekPermissionManager> permission_manager_;  // Once there are preferences.
  std::shared_ptr<ContentSettingsPolicy> content_policy_;
  std::optional<JobInterceptorFactory> job_interceptors_;
};

}  // namespace halvek
