#pragma once

#include <memory>
#include <vector>

#include "platform/base/lifetime.h"
#include "platform/content/qt/engine_feature.h"

namespace content {

// Checks the spelling of editable text in every profile, in the language of the locale.
class Spelling final : public EngineFeature {
 public:
  Spelling();

  void ProfileCreated(EngineProfile& profile) override;

 private:
  enum class State { kPreparing, kReady, kUnavailable };

  // The language's dictionary may be converted only after the profile has opened.
  void Check(EngineProfile& profile) const;

  State state_ = State::kPreparing;
  std::vector<std::weak_ptr<EngineProfile>> waiting_;
  base::Lifetime lifetime_;
};

}  // namespace content
