/*
 * Records a trace through the browser session and copies it to a file. StartRecording fetches the
 * engine's categories, rewrites the filter with them and sends Tracing.start. StopRecording keeps
 * the path and callback in `stop_` and has Tracing.end sent, at once or when the start is
 * confirmed. The engine then reports a stream, which Open and Read copy piece by piece,
 * alternating between the session and the file thread. `state_` decides which requests and events
 * count, and Finish brings it back to idle and answers.
 */
#include "platform/content/qt/tracing/engine_tracing.h"

#include "platform/base/files.h"
#include "platform/base/logging.h"
#include "platform/base/strings.h"
#include "platform/base/task_runner.h"
#include "platform/content/browser_context.h"
#include "platform/content/qt/engine.h"
#include "platform/content/qt/tracing/category_filter.h"

namespace content {
namespace {

// Well below what the private channel carries in one message.
constexpr int kReadSize = 4 << 20;
constexpr int kBufferReportMilliseconds = 100;

std::string ErrorMessage(const DevToolsSession::Reply& reply) {
  return base::Find<std::string>(reply.error, "message").value_or("the engine went away");
}

}  // namespace

TracingController& TracingController::Get(BrowserContext& context) {
  // The profile itself is not used here, but the engine runs only once it has one.
  context.engine_profile();
  return Engine::Get().feature<EngineTracing>();
}

EngineTracing::EngineTracing(Engine& engine) : browser_(engine.browser_session()) {
  subscriptions_ = {
      browser_.On("Tracing.bufferUsage",
                  [this](const base::Value& params) {
                    // Late reports are dropped, so that the figures stay 0 once Finish has reset
                    // them.
                    if (state_ != State::kRecording) return;
                    percent_full_ = base::Find<double>(params, "percentFull").value_or(0);
                    event_count_ = base::Find<double>(params, "eventCount").value_or(0);
                  }),
      browser_.On("Tracing.tracingComplete",
                  [this](const base::Value& params) {
                    // Being in kStopping means that `stop_` is set, which Open and Finish rely on.
                    if (state_ != State::kStopping) return;
                    const auto stream = base::Find<std::string>(params, "stream");
                    if (!stream) return Finish(TraceFile::kNotWritten);
                    Open(*stream);
                  }),
  };
}

bool EngineTracing::GetCategories(CategoriesCallback done) {
  WithCategories([done = std::move(done)](const auto& categories) { done(categories); });
  return true;
}

bool EngineTracing::StartRecording(const std::string& category_filter,
                                   const std::string& trace_options, std::function<void()> done) {
  if (state_ != State::kIdle) return false;
  // Set before the categories are there, so that a second start is refused meanwhile.
  state_ = State::kStarting;
  percent_full_ = 0;
  event_count_ = 0;
  WithCategories([this, category_filter, trace_options,
                  done = std::move(done)](const std::vector<std::string>& categories) {
    // If the categories could not be had, the list is empty and only those that the filter names
    // outright remain: `foo,b*` becomes `foo`.
    browser_.Send("Tracing.start",
                  {{"categories", MakeSafeCategoryFilter(category_filter, categories)},
                   {"options", trace_options},
                   {"transferMode", "ReturnAsStream"},
                   {"bufferUsageReportingInterval", kBufferReportMilliseconds}},
                  lifetime_.Guard([this, done](const auto& reply) { Started(reply, done); }));
  });
  return true;
}

bool EngineTracing::StopRecording(const std::filesystem::path& path, StopCallback done) {
  // A stop during kStarting leaves the state as it is, so `stop_` is what refuses a second one;
  // Started sends the end later.
  if (stop_ || (state_ != State::kStarting && state_ != State::kRecording)) return false;
  stop_ = Stop{path, std::move(done)};
  if (state_ == State::kRecording) End();
  return true;
}

bool EngineTracing::GetTraceBufferUsage(BufferUsageCallback done) {
  base::UiThread().PostTask([done = std::move(done), percent_full = percent_full_,
                             event_count = event_count_] { done(percent_full, event_count); });
  return true;
}

void EngineTracing::WithCategories(std::function<void(const std::vector<std::string>&)> then) {
  if (categories_) {
    // Never before the request returns.
    return base::UiThread().PostTask(lifetime_.Guard([this, then] { then(*categories_); }));
  }
  browser_.Send("Tracing.getCategories", {}, lifetime_.Guard([this, then](const auto& reply) {
    std::vector<std::string> categories;
    for (const base::Value& name : base::At(reply.result, "categories")) {
      if (const auto text = base::As<std::string>(name)) categories.push_back(*text);
    }
    // A failed request is not remembered, so the next one asks again.
    if (!reply.result.is_null()) categories_ = categories;
    then(categories);
  }));
}

void EngineTracing::Started(const DevToolsSession::Reply& reply,
                            const std::function<void()>& done) {
  if (reply.result.is_null()) {
    LOG(ERROR) << "Tracing did not start: " << ErrorMessage(reply);
    state_ = State::kIdle;
    // A stop that came meanwhile still gets its answer, while the `done` of the start never runs.
    if (stop_) Finish(TraceFile::kNotWritten);
    return;
  }
  // Set before `done` runs, so that it may itself call StopRecording.
  state_ = State::kRecording;
  if (stop_) End();
  done();
}

void EngineTracing::End() {
  state_ = State::kStopping;
  browser_.Send("Tracing.end", {}, lifetime_.Guard([this](const auto& reply) {
    // Success says only that the end was accepted: the trace follows with Tracing.tracingComplete.
    // After an error the stop is answered here instead of waiting for that event.
    if (!reply.result.is_null()) return;
    LOG(ERROR) << "Tracing did not stop: " << ErrorMessage(reply);
    Finish(TraceFile::kNotWritten);
  }));
}

// The file takes each piece before the next is read, so that no more than one is held here
// however long the trace.
void EngineTracing::Open(std::string stream) {
  base::PostTaskAndReply(
      base::FileThread(),
      [path = stop_->path] {
        return std::shared_ptr<base::AtomicFileWriter>(base::AtomicFileWriter::Create(path));
      },
      lifetime_.Guard([this, stream](std::shared_ptr<base::AtomicFileWriter> file) {
        if (file) return Read(stream, std::move(file));
        browser_.Send("IO.close", {{"handle", stream}});
        LOG(ERROR) << "Could not write the trace to " << stop_->path.string();
        Finish(TraceFile::kNotWritten);
      }));
}

// Calls itself again after each written piece until the end. If the engine fills every read, 10
// MiB takes three, of 4, 4 and 2 MiB.
void EngineTracing::Read(std::string stream, std::shared_ptr<base::AtomicFileWriter> file) {
  browser_.Send(
      "IO.read", {{"handle", stream}, {"size", kReadSize}},
      lifetime_.Guard([this, stream, file](const auto& reply) {
        const auto data = base::Find<std::string>(reply.result, "data");
        const bool is_encoded = base::Find<bool>(reply.result, "base64Encoded").value_or(false);
        auto bytes = data && is_encoded ? base::Base64Decode(*data) : data;
        // A reply without `eof` counts as the last, so that it cannot lead to endless reads. Data
        // that is missing or cannot be decoded ends the reading too.
        const bool is_over = !bytes || base::Find<bool>(reply.result, "eof").value_or(true);
        if (is_over) browser_.Send("IO.close", {{"handle", stream}});
        if (!bytes) {
          LOG(ERROR) << "Reading the trace failed: " << ErrorMessage(reply);
          return Finish(TraceFile::kNotWritten);
        }
        base::PostTaskAndReply(
            base::FileThread(),
            [file, bytes = std::move(*bytes), is_over] {
              // Commit runs just once, after the last piece has been appended.
              return file->Append(bytes) && (!is_over || file->Commit());
            },
            lifetime_.Guard([this, stream, file, is_over](bool is_written) {
              if (!is_written) {
                // After the last piece the stream has already been closed.
                if (!is_over) browser_.Send("IO.close", {{"handle", stream}});
                LOG(ERROR) << "Could not write the trace to " << stop_->path.string();
                return Finish(TraceFile::kNotWritten);
              }
              if (!is_over) return Read(stream, file);
              Finish(TraceFile::kWritten);
            }));
      }));
}

void EngineTracing::Finish(TraceFile file) {
  state_ = State::kIdle;
  percent_full_ = 0;
  event_count_ = 0;
  // `stop_` must be set here. It is emptied, and the state is idle, before the callback runs, so
  // that the callback can start a new recording.
  const StopCallback done = std::exchange(stop_, std::nullopt)->done;
  done(file);
}

}  // namespace content
