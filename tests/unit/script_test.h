#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <mutex>

#include "ostrel/common/javascript_environment.h"
#include "ostrel/common/node_bindings.h"
#include "platform/base/task_runner.h"

class QueuedTasks : public base::TaskRunner {
 public:
  void PostTask(base::Task task) override { tasks_.push_back(std::move(task)); }

  void RunAll() {
    for (; !tasks_.empty(); tasks_.pop_front()) tasks_.front()();
  }

 private:
  std::deque<base::Task> tasks_;
};

// For tests that run scripts, in an isolate without Node's environment.
class ScriptTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    static std::once_flag once;
    std::call_once(once, ostrel::NodeBindings::Initialize);
  }

  ScriptTest() { base::TaskRunner::SetCurrent(tasks_); }

  v8::Isolate* isolate() const { return environment_.isolate(); }

  // The script's result, or its exception, as text.
  std::string Run(const std::string& source) {
    const v8::HandleScope handles(isolate());
    const v8::TryCatch try_catch(isolate());
    const v8::Local<v8::Context> context = environment_.context();
    auto script = v8::Script::Compile(context, vexbind::StringToV8(isolate(), source));
    const auto result = script.ToLocalChecked()->Run(context);
    return *v8::String::Utf8Value(isolate(), result.FromMaybe(try_catch.Exception()));
  }

  void ExpectResults(std::initializer_list<std::pair<const char*, std::string>> cases) {
    for (const auto& [source, result] : cases) EXPECT_EQ(Run(source), result) << source;
  }

  const std::shared_ptr<QueuedTasks> tasks_ = std::make_shared<QueuedTasks>();
  ostrel::JavascriptEnvironment environment_{std::make_unique<ostrel::IsolateHolder>(
      ostrel::NodeBindings::platform(), *uv_default_loop())};
};
