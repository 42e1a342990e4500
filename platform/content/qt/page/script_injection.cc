/*
 * Runs a script in one frame of a page, or in that frame and all below it, and gives one combined
 * answer. ExecuteScript picks the frames, finds the DevTools target that serves each, and sends
 * the wrapped code either straight to the main world or to an isolated world that it creates
 * first. The replies share one Results object, which stores each value at its frame's index,
 * counts down, and calls back when none is awaited.
 */
#include <memory>

#include "platform/content/qt/conversions.h"
#include "platform/content/qt/page/engine_page.h"

namespace content {
namespace {

using RunAt = ScriptInjection::RunAt;

// Runs the code as a script of its own once the document has got that far, and answers its value.
std::string Wrap(const ScriptInjection& injection) {
  // JSON text is also a valid JavaScript string literal, so quotes and line breaks in the code
  // survive being put into the expression.
  const std::string code = base::ToJson(injection.code);
  switch (injection.run_at) {
    case RunAt::kUndefined:
    case RunAt::kDocumentStart:
      // Called this way, eval works in the global scope and answers the value of the last
      // statement: "var a = 1; a" gives 1 and leaves a global a.
      return "(0, eval)(" + code + ")";
    case RunAt::kDocumentEnd:
      // The state is tested first because the event does not come again once it has passed, and
      // the promise would then never settle.
      return "new Promise((ready) => document.readyState === 'loading' ? "
             "addEventListener('DOMContentLoaded', ready, { once: true }) : ready())"
             ".then(() => (0, eval)(" +
             code + "))";
    case RunAt::kDocumentIdle:
      // The timeout lets the page's own load handlers finish first.
      return "new Promise((ready) => document.readyState === 'complete' ? ready() : "
             "addEventListener('load', () => setTimeout(ready), { once: true }))"
             ".then(() => (0, eval)(" +
             code + "))";
  }
  return code;
}

bool IsBlank(const EngineFrame& frame) {
  return frame.url.is_empty() || frame.url.SchemeIs("about");
}

// A parent comes before its children, and a blank frame that is left out does not keep its
// children out. The main frame is taken even when blank.
void Collect(EngineFrame& frame, const ScriptInjection& injection,
             std::vector<EngineFrame*>& frames) {
  if (injection.match_about_blank || !IsBlank(frame) || frame.is_main_frame())
    frames.push_back(&frame);
  if (!injection.all_frames) return;
  for (const auto& child : frame.children) Collect(*child, injection, frames);
}

EngineFrame* FindByNodeId(EngineFrame& frame, int node_id) {
  if (frame.node_id == node_id) return &frame;
  for (const auto& child : frame.children) {
    if (EngineFrame* const found = FindByNodeId(*child, node_id)) return found;
  }
  return nullptr;
}

// What all frames have answered so far.
struct Results {
  ScriptInjectionCallback done;
  bool all_frames;
  GURL frame_url;
  std::vector<base::Value> values;
  std::string error;
  size_t awaited = 0;

  // One failing frame does not stop the rest: its slot stays empty, and the last error to arrive
  // is the one reported. A null result stands for a command that could not be carried out.
  void Answer(size_t index, const DevToolsSession::Reply& reply) {
    const base::Value& exception = base::At(reply.result, "exceptionDetails");
    if (reply.result.is_null()) {
      error = "The frame has gone";
    } else if (!exception.is_null()) {
      // A thrown Error has a description, while a thrown plain string has none, which leaves the
      // general text of the exception.
      const std::string description = TextAt(base::At(exception, "exception"), "description");
      error = description.empty() ? TextAt(exception, "text") : description;
    } else {
      values[index] = base::At(base::At(reply.result, "result"), "value");
    }
    if (--awaited > 0 || !done) return;
    base::Value result = base::Value::array();
    for (base::Value& value : values) result.push_back(std::move(value));
    // Clears the callback before it runs, so it cannot be called twice. Without all_frames there
    // is exactly one value, so index 0 exists.
    std::exchange(done, nullptr)(error, frame_url, all_frames ? std::move(result) : result[0]);
  }
};

}  // namespace

void EnginePage::ExecuteScript(const ScriptInjection& injection, ScriptInjectionCallback done) {
  // Id 0 means the main frame; other ids are searched for in the tree.
  EngineFrame* const start = injection.frame_id == 0
                                 ? &frames_.main_frame()
                                 : FindByNodeId(frames_.main_frame(), injection.frame_id);
  if (!start || is_being_destroyed_) return done("No frame with that id", {}, nullptr);
  // It has no document until it is shown again.
  if (is_discarded_) return done("The page has been discarded", start->url, nullptr);
  std::vector<EngineFrame*> frames;
  Collect(*start, injection, frames);
  // Happens for a blank child frame when match_about_blank is off. Going on would send nothing,
  // and the callback would never run.
  if (frames.empty()) return done("No frame to run in", start->url, nullptr);

  std::map<std::string, DevToolsTarget*> targets;
  for (DevToolsTarget* const target : GetFrameTargets()) targets[target->id()] = target;
  auto results =
      std::make_shared<Results>(Results{.done = std::move(done),
                                        .all_frames = injection.all_frames,
                                        .frame_url = start->url,
                                        .values = std::vector<base::Value>(frames.size()),
                                        .awaited = frames.size()});
  const std::string expression = Wrap(injection);
  for (size_t index = 0; index < frames.size(); ++index) {
    EngineFrame* frame = frames[index];
    // A frame's script runs in the process of its nearest ancestor that is a target.
    EngineFrame* root = frame;
    while (!targets.contains(root->id) && root->parent) root = root->parent;
    // If not even the topmost ancestor is listed as a target, the page's own target takes the
    // command.
    DevToolsTarget* const target = targets.contains(root->id) ? targets[root->id] : target_.get();
    // Without awaitPromise the delayed forms from Wrap would answer with the promise instead of
    // the script's value.
    base::Value command = {{"expression", expression},
                           {"returnByValue", injection.wants_result},
                           {"awaitPromise", true}};
    // Each copy shares ownership of the results, which so last until the final reply.
    const auto answer = [results, index](const DevToolsSession::Reply& reply) {
      results->Answer(index, reply);
    };
    if (injection.main_world) {
      // Without a context, the target's own frame is meant.
      if (frame != root) {
        // Counts as this frame's answer, so the countdown still reaches zero. Sent without a
        // context, the code would run in the target's own frame instead.
        results->Answer(index,
                        {.result = {{"exceptionDetails", {{"text", "No access to frame"}}}}});
        continue;
      }
      target->session().Send("Runtime.evaluate", std::move(command), answer);
      continue;
    }
    // The script can only follow once the reply has named the new world's context. The target may
    // go in between, hence the weak pointer.
    target->session().Send(
        "Page.createIsolatedWorld", {{"frameId", frame->id}, {"worldName", injection.world_name}},
        [session = target->GetWeakPtr(), command = std::move(command),
         answer](const DevToolsSession::Reply& reply) mutable {
          const std::optional<int> world = base::Find<int>(reply.result, "executionContextId");
          // An empty reply has a null result, which Answer reports as a frame that has gone.
          if (!world || session.expired()) return answer({});
          command["contextId"] = *world;
          session.lock()->session().Send("Runtime.evaluate", std::move(command), answer);
        });
  }
}

}  // namespace content
