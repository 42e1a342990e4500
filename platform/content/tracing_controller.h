#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace content {

class BrowserContext;

// The engine's trace recording, over all of its processes at once. Each answer arrives later, on
// the UI thread; the results say whether the engine takes the request.
class TracingController {
 public:
  using CategoriesCallback = std::function<void(std::vector<std::string> categories)>;
  using BufferUsageCallback = std::function<void(float percent_full, uint64_t event_count)>;
  enum class TraceFile { kWritten, kNotWritten };
  using StopCallback = std::function<void(TraceFile file)>;

  // The engine runs only once it has a profile: that of any context will do.
  static TracingController& Get(BrowserContext& context);

  virtual bool GetCategories(CategoriesCallback done) = 0;
  // The filter and options in the engine's own syntax. `done` runs once recording has begun.
  virtual bool StartRecording(const std::string& category_filter, const std::string& trace_options,
                              std::function<void()> done) = 0;
  // Writes what was recorded into `path`. Refused when nothing is recording, and then `done`
  // never runs.
  virtual bool StopRecording(const std::filesystem::path& path, StopCallback done) = 0;
  virtual bool GetTraceBufferUsage(BufferUsageCallback done) = 0;

 protected:
  virtual ~TracingController() = default;
};

}  // namespace content
