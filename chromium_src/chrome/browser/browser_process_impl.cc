/*
 * Keeps the process-wide services behind one global pointer, which the constructor sets and the
 * destructor clears, so Get() may be called only between the two. An accessor makes its service
 * when first asked and keeps it in a member for later calls. The profile manager differs:
 * BeginShutdown destroys it, and its accessor then returns null. The quitting flag lives outside
 * the object, so it can be read and set without one.
 */
#include "chromium_src/chrome/browser/browser_process_impl.h"

#include "chromium_src/chrome/browser/profiles/profile_manager.h"
#include "chromium_src/chrome/browser/resource_coordinator/tab_manager.h"
#include "chromium_src/chrome/common/pref_names.h"
#include "halvek/browser/component_updater/component_update_service.h"
#include "halvek/browser/component_updater/configurator.h"
#include "halvek/browser/component_updater/widevine_cdm_component_installer.h"
#include "halvek/browser/halvek_content_browser_client.h"
#include "platform/base/command_line.h"
#include "platform/base/logging.h"
#include "platform/base/path_service.h"
#include "platform/base/prefs/json_pref_store.h"

namespace {

BrowserProcessImpl* g_browser_process = nullptr;
bool g_quitting = false;

}  // namespace

BrowserProcessImpl::BrowserProcessImpl() {
  g_browser_process = this;
  // The engine takes a CDM only as it starts, so one that an earlier run installed counts now.
  if (const auto user_data = base::PathService::Get(base::PathKey::kUserData))
    component_updater::RegisterInstalledWidevineCdm(*user_data);
}

BrowserProcessImpl::~BrowserProcessImpl() { g_browser_process = nullptr; }

BrowserProcessImpl& BrowserProcessImpl::Get() { return *g_browser_process; }

ProfileManager* BrowserProcessImpl::profile_manager() {
  // The flag only stops a new manager from being made; one that exists is still returned.
  if (!profile_manager_ && !shutting_down_) profile_manager_ = std::make_unique<ProfileManager>();
  return profile_manager_.get();
}

TabManager& BrowserProcessImpl::GetTabManager() {
  if (!tab_manager_) tab_manager_ = std::make_unique<TabManager>();
  return *tab_manager_;
}

component_updater::ComponentUpdateService& BrowserProcessImpl::halvek_component_updater() {
  if (!halvek_component_updater_) {
    // Without a user data directory the service gets an empty path.
    halvek_component_updater_ = std::make_unique<component_updater::ComponentUpdateService>(
        component_updater::GetUpdateUrl(base::CommandLine::ForCurrentProcess()),
        component_updater::GetUpdateDelays(base::CommandLine::ForCurrentProcess()),
        base::PathService::Get(base::PathKey::kUserData).value_or(""));
  }
  return *halvek_component_updater_;
}

component_updater::ComponentUpdateService& BrowserProcessImpl::component_updater() {
  if (!component_updater_) {
    component_updater_ = std::make_unique<component_updater::ComponentUpdateService>(
        component_updater::GetUpdateUrl(base::CommandLine::ForCurrentProcess()),
        component_updater::GetUpdateDelays(base::CommandLine::ForCurrentProcess()),
        base::PathService::Get(base::PathKey::kUserData).value_or(""));
  }
  return *component_updater_;
}

base::PrefService& BrowserProcessImpl::local_state() {
  if (!local_state_) {
    // Both preferences get their defaults before the PrefService is built on the registry. The
    // registry is declared ahead of local_state_, so it also outlives it.
    local_state_registry_.Register(prefs::kOsPasswordLastChanged, 0);
    local_state_registry_.Register(prefs::kOsPasswordBlank, false);
    const auto user_data = base::PathService::Get(base::PathKey::kUserData);
    // Unlike the update services, this has no fallback: a missing user data directory ends the
    // process.
    CHECK(user_data);
    local_state_ = std::make_unique<base::PrefService>(
        local_state_registry_, std::make_unique<base::JsonPrefStore>(*user_data / "Local State"));
  }
  return *local_state_;
}

void BrowserProcessImpl::SetApplicationLocale(std::string locale) {
  locale_ = std::move(locale);
  // Passes the member, since the parameter has been moved from.
  halvek::HalvekContentBrowserClient::SetApplicationLocale(locale_);
}

void BrowserProcessImpl::BeginShutdown() {
  // Must precede the reset below, or a call to profile_manager() while the profiles are being
  // destroyed could make a new manager. Nothing in the class lowers this flag again, whereas
  // SetQuitting(false) can clear the other.
  shutting_down_ = true;
  SetQuitting(true);
  profile_manager_.reset();
}

bool IsQuitting() { return g_quitting; }

void SetQuitting(bool quitting) { g_quitting = quitting; }
