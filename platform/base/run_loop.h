#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/base/task_runner.h"

namespace base {

// Calls `start`, then handles events until the task that `start` was given has run or the program
// quits. Anything may happen meanwhile, so this is only for what a script asks to wait for.
void RunNestedLoop(const std::function<void(Task quit)>& start);

// The same for a question. There is no answer when the program quits first.
template <typename Answer, typename Ask>
std::optional<Answer> WaitForAnswer(Ask ask) {
  const auto answer = std::make_shared<std::optional<Answer>>();
  RunNestedLoop([&](Task quit) {
    ask([answer, quit](Answer value) {
      *answer = std::move(value);
      quit();
    });
  });
  return *answer;
}

}  // namespace base
