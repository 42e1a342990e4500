/*
 * Has the language's dictionary prepared once, and starts checking in each profile when both are
 * there. Profiles created before the answer wait as weak pointers; later ones start at once, or
 * get no ProfileDictionary if the language's dictionary is unavailable.
 */
#include "platform/content/qt/spelling/spelling.h"

#include "platform/content/qt/engine_profile.h"
#include "platform/content/qt/spelling/dictionaries.h"
#include "platform/content/qt/spelling/profile_dictionary.h"

namespace content {

Spelling::Spelling() {
  Dictionaries::Prepare(lifetime_.Guard([this](bool is_built) {
    state_ = is_built ? State::kReady : State::kUnavailable;
    for (const auto& waiting : std::exchange(waiting_, {})) {
      // A profile destroyed while it waited gives null here and is skipped.
      if (EngineProfile* const profile = waiting.lock().get(); profile && is_built) Check(*profile);
    }
  }));
}

void Spelling::ProfileCreated(EngineProfile& profile) {
  if (state_ == State::kUnavailable) return;
  profile.SetUserData(std::make_unique<ProfileDictionary>(profile));
  if (state_ == State::kReady)
    Check(profile);
  else
    waiting_.push_back(profile.GetWeakPtr());
}

void Spelling::Check(EngineProfile& profile) const {
  profile.GetUserData<ProfileDictionary>()->StartChecking();
}

}  // namespace content
