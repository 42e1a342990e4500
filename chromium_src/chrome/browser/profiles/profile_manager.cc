#include "chromium_src/chrome/browser/profiles/profile_manager.h"

#include "halvek/browser/halvek_browser_context.h"

ProfileManager::~ProfileManager() {
  // A profile is younger than the one it derives from, and must go first.
  while (!profiles_.empty()) profiles_.pop_back();
}

Profile& ProfileManager::GetLastUsedProfile() {
  return halvek::HalvekBrowserContext::From("", Profile::Storage::kOnDisk);
}

void ProfileManager::AddProfile(std::unique_ptr<Profile> profile) {
  profiles_.push_back(std::move(profile));
}
