#pragma once

#include <memory>
#include <vector>

namespace content {

class DevToolsTarget;
class Engine;
class EnginePage;
class EngineProfile;

// One concern of the backend, such as script contexts or downloads. A feature is made just before
// the engine starts: its constructor is the place to register URL schemes and to send the browser
// session its first commands. What it keeps about a profile, a page or a target belongs in their
// user data.
class EngineFeature {
 public:
  virtual ~EngineFeature() = default;

  // Before the profile has a page.
  virtual void ProfileCreated(EngineProfile& profile) {}
  // Before the page has a renderer, and before the embedder sees it.
  virtual void PageCreated(EnginePage& page) {}
  // Before the target runs a script or loads anything. Send commands, but wait for no reply: it
  // may be queued behind the very load that is being held. A target that has frames already has
  // the Page and Network domains on.
  virtual void TargetAttached(DevToolsTarget& target) {}
};

// Every feature, in the order they are told.
std::vector<std::unique_ptr<EngineFeature>> CreateEngineFeatures(Engine& engine);

}  // namespace content
