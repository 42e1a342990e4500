#include "chromium_src/chrome/browser/browser_process_impl.h"

#include "chromium_src/chrome/browser/profiles/profile_manager.h"
#include "halvek/browser/halvek_content_browser_client.h"

namespace {

BrowserProcessImpl* g_browser_process = nullptr;
bool g_quitting = false;

}  // namespace

BrowserProcessImpl::BrowserProcessImpl() { g_browser_process = this; }

BrowserProcessImpl::~BrowserProcessImpl() { g_browser_process = nullptr; }

BrowserProcessImpl& BrowserProcessImpl::Get() { return *g_browser_process; }

ProfileManager* BrowserProcessImpl::profile_manager() {
  if (!profile_manager_ && !shutting_down_) profile_manager_ = std::make_unique<ProfileManager>();
  return profile_manager_.get();
}

void BrowserProcessImpl::SetApplicationLocale(std::string locale) {
  locale_ = std::move(locale);
  halvek::HalvekContentBrowserClient::SetApplicationLocale(locale_);
}

void BrowserProcessImpl::BeginShutdown() {
  shutting_down_ = true;
  SetQuitting(true);
  profile_manager_.reset();
}

bool IsQuitting() { return g_quitting; }

void SetQuitting(bool quitting) { g_quitting = quitting; }
