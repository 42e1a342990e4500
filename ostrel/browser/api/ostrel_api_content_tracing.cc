#include <algorithm>

#include "halvek/browser/halvek_browser_context.h"
#include "ostrel/browser/browser.h"
#include "ostrel/common/native_module.h"
#include "platform/base/files.h"
#include "platform/base/logging.h"
#include "platform/base/task_runner.h"
#include "platform/content/tracing_controller.h"
#include "vexbind/callback.h"

namespace ostrel::api {
namespace {

using content::TracingController;

struct TraceOptions {
  std::string category_filter;
  std::string trace_options;
};

// A string, or null for none: undefined is no path.
struct ResultFilePath {
  std::filesystem::path path;
};

}  // namespace
}  // namespace ostrel::api

namespace vexbind {

template <>
struct Converter<ostrel::api::TraceOptions> {
  static std::optional<ostrel::api::TraceOptions> FromV8(v8::Isolate* isolate,
                                                         v8::Local<v8::Value> value) {
    const auto options = ConvertFromV8<Dictionary>(isolate, value);
    if (!options) return std::nullopt;
    auto category_filter = options->Get<std::string>("categoryFilter");
    auto trace_options = options->Get<std::string>("traceOptions");
    if (!category_filter || !trace_options) return std::nullopt;
    return ostrel::api::TraceOptions{std::move(*category_filter), std::move(*trace_options)};
  }
};

template <>
struct Converter<ostrel::api::ResultFilePath> {
  static std::optional<ostrel::api::ResultFilePath> FromV8(v8::Isolate* isolate,
                                                           v8::Local<v8::Value> value) {
    if (value->IsNull()) return ostrel::api::ResultFilePath{};
    if (!value->IsString()) return std::nullopt;
    return ostrel::api::ResultFilePath{*ConvertFromV8<std::string>(isolate, value)};
  }
};

}  // namespace vexbind

namespace ostrel::api {
namespace {

using StopCallback = std::function<void(std::string path)>;

// Before "ready" the engine's switches are still open to change, and asking it would fix them.
TracingController& Controller() {
  if (!Browser::Get().is_ready())
    throw vexbind::Error("contentTracing cannot be used before app is ready");
  return TracingController::Get(halvek::HalvekBrowserContext::FromPartition(""));
}

bool GetCategories(std::function<void(std::vector<std::string>)> done) {
  return Controller().GetCategories([done = std::move(done)](std::vector<std::string> categories) {
    std::ranges::sort(categories);
    categories.erase(std::ranges::unique(categories).begin(), categories.end());
    done(std::move(categories));
  });
}

bool StartRecording(TraceOptions options, std::function<void()> done) {
  return Controller().StartRecording(options.category_filter, options.trace_options,
                                     std::move(done));
}

// Calls back in any case, with "" when no file holds a trace.
void StopRecording(ResultFilePath result, StopCallback done) {
  std::filesystem::path path = std::move(result.path);
  if (path.empty()) {
    path = base::CreateTemporaryFile("halvek-trace-").value_or("");
    if (path.empty()) LOG(ERROR) << "Creating temporary file failed";
  }
  const bool is_stopping =
      Controller().StopRecording(path, [path, done](TracingController::TraceFile file) {
        done(file == TracingController::TraceFile::kWritten ? path.string() : "");
      });
  if (!is_stopping) base::UiThread().PostTask([done] { done(""); });
}

bool GetTraceBufferUsage(std::function<void(double, double)> done) {
  return Controller().GetTraceBufferUsage(
      [done = std::move(done)](float percent_full, uint64_t event_count) {
        done(percent_full, static_cast<double>(event_count));
      });
}

void Initialize(vexbind::Dictionary& exports) {
  exports.SetMethod("getCategories", &GetCategories)
      .SetMethod("startRecording", &StartRecording)
      .SetMethod("stopRecording", &StopRecording)
      .SetMethod("getTraceBufferUsage", &GetTraceBufferUsage);
}

const NativeModule kModule("ostrel_browser_content_tracing", &Initialize);

}  // namespace
}  // namespace ostrel::api
