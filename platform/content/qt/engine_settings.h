#pragma once

namespace content {

// Qt takes the engine's switches from the environment, once, as the first profile is made. This
// puts them there for as long as it lives, so that no child process inherits them.
class ScopedEngineSettings {
 public:
  ScopedEngineSettings();
  ~ScopedEngineSettings();

  static bool HaveBeenApplied();
};

}  // namespace content
