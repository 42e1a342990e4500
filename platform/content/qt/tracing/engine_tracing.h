#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/files.h"
#include "platform/base/lifetime.h"
#include "platform/content/qt/devtools/devtools_session.h"
#include "platform/content/qt/engine_feature.h"
#include "platform/content/tracing_controller.h"

namespace content {

// Records through the Tracing domain of the browser session. The engine tells how full its buffer
// is only in events, and refuses requests only in replies, so both are answered from what it said
// last.
class EngineTracing final : public TracingController, public EngineFeature {
 public:
  explicit EngineTracing(Engine& engine);

  bool GetCategories(CategoriesCallback done) override;
  bool StartRecording(const std::string& category_filter, const std::string& trace_options,
                      std::function<void()> done) override;
  bool StopRecording(const std::filesystem::path& path, StopCallback done) override;
  bool GetTraceBufferUsage(BufferUsageCallback done) override;

 private:
  enum class State { kIdle, kStarting, kRecording, kStopping };

  struct Stop {
    std::filesystem::path path;
    StopCallback done;
  };

  void WithCategories(std::function<void(const std::vector<std::string>&)> then);
  void Started(const DevToolsSession::Reply& reply, const std::function<void()>& done);
  void End();
  void Open(std::string stream);
  void Read(std::string stream, std::shared_ptr<base::AtomicFileWriter> file);
  void Finish(TraceFile file);

  DevToolsSession& browser_;
  State state_ = State::kIdle;
  std::optional<std::vector<std::string>> categories_;
  float percent_full_ = 0;
  uint64_t event_count_ = 0;
  std::optional<Stop> stop_;
  std::vector<DevToolsSession::Subscription> subscriptions_;
  base::Lifetime lifetime_;
};

}  // namespace content
