#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/base/callback_list.h"
#include "platform/base/task_runner.h"
#include "platform/content/qt/devtools/devtools_session.h"
#include "platform/content/qt/engine_feature.h"

namespace content {

class TargetRegistry;
struct EngineFrame;

// The running browser engine. The backend is built like this:
//
//   Engine            the private channel, the features, and an index of all frames
//     EngineProfile   one for each BrowserContext that is in use; owns its pages
//       EnginePage    the WebContents: a Qt page and view, its frames, its history
//         DevToolsTarget   the page's session, and below it those of its remote frames and workers
class Engine {
 public:
  // The first call fixes the engine's switches and schemes.
  static Engine& Get();
  // Null until somebody has needed the engine.
  static Engine* GetIfStarted();
  // Call when the browser contexts have gone, and before the toolkit does.
  static void Shutdown();

  DevToolsChannel& channel() { return *channel_; }
  DevToolsSession& browser_session() { return *browser_session_; }
  TargetRegistry& targets() { return *targets_; }

  // Runs `task` once the engine has taken every command sent so far, and we every event that it
  // had by then. This is how a Qt signal takes its place in the stream of protocol events.
  void AfterRoundTrip(base::Task task);

  // By the protocol's frame id. A main frame has the id of its page's target.
  EngineFrame* FindFrame(const std::string& frame_id) const;
  EnginePage* FindPage(const std::string& frame_id) const;

  template <typename Feature>
  Feature& feature() const {
    for (const auto& feature : features_) {
      if (auto* const found = dynamic_cast<Feature*>(feature.get())) return *found;
    }
    std::abort();
  }

  template <typename Subject>
  void NotifyFeatures(void (EngineFeature::*hook)(Subject&), Subject& subject) const {
    for (const auto& feature : features_) (*feature.*hook)(subject);
  }

 private:
  friend class FrameTree;

  Engine();
  ~Engine();

  std::unique_ptr<DevToolsChannel> channel_;
  std::unique_ptr<DevToolsSession> browser_session_;
  std::vector<std::unique_ptr<EngineFeature>> features_;
  std::unique_ptr<TargetRegistry> targets_;
  std::unordered_map<std::string, EngineFrame*> frames_;
  base::Subscription memory_pressure_;
};

}  // namespace content
