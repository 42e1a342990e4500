#include "platform/content/qt/spelling/spelling.h"

#include "platform/content/qt/engine_profile.h"
#include "platform/content/qt/spelling/dictionaries.h"
#include "platform/content/qt/spelling/profile_dictionary.h"

namespace content {

Spelling::Spelling() { Dictionaries::Prepare(); }

void Spelling::ProfileCreated(EngineProfile& profile) {
  if (Dictionaries::language().empty()) return;
  QWebEngineProfile& qt_profile = profile.qt_profile();
  qt_profile.setSpellCheckEnabled(true);
  qt_profile.setSpellCheckLanguages({QString::fromStdString(Dictionaries::language())});
  profile.SetUserData(std::make_unique<ProfileDictionary>(profile));
}

}  // namespace content
