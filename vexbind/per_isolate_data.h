#pragma once

#include <v8.h>

#include <deque>
#include <functional>
#include <span>
#include <unordered_map>
#include <unordered_set>

#include "platform/base/lifetime.h"

namespace vexbind {

class ScriptOwned;

// What the library keeps for the isolate of one thread. Create it on that thread, which needs a
// task runner, and destroy it while the isolate and its context are still entered.
class PerIsolateData {
 public:
  // Has to run `call`. Lets the host prepare for script and follow up on it.
  using EntryHook = std::function<void(const std::function<void()>& call)>;

  // Marks a bound function as running. What the scripts that it calls throw goes to its caller,
  // or with kDrop nowhere: for hooks whose failure means only that they said nothing.
  class NativeCall {
   public:
    enum class Exceptions { kPassOn, kDrop };

    explicit NativeCall(Exceptions exceptions = Exceptions::kPassOn);
    ~NativeCall();

   private:
    friend class PerIsolateData;

    PerIsolateData& data_;
    NativeCall* const outer_;
    const Exceptions exceptions_;
    v8::Global<v8::Value> exception_;
  };

  explicit PerIsolateData(v8::Isolate* isolate);
  // Deletes every object that scripts still own.
  ~PerIsolateData();

  // Null on a thread that has none.
  static PerIsolateData* Current();

  void set_entry_hook(EntryHook hook) { entry_hook_ = std::move(hook); }

  // The one way from native code into script. Empty when the function throws: the exception then
  // goes to the script whose call we are serving, and where there is none it counts as uncaught.
  v8::Local<v8::Value> Call(v8::Local<v8::Function> function, v8::Local<v8::Value> receiver,
                            std::span<v8::Local<v8::Value>> arguments);

  // The template kept under `key`, which `build` makes on first use.
  v8::Local<v8::FunctionTemplate> GetTemplate(
      const void* key, const std::function<v8::Local<v8::FunctionTemplate>()>& build);
  // The same for plain objects: V8 makes the instances of a kept template fastest.
  v8::Local<v8::ObjectTemplate> GetObjectTemplate(
      const void* key, const std::function<v8::Local<v8::ObjectTemplate>()>& build);

  // Deletes what was destroyed or collected, unless a bound function is running.
  void DeleteReleased();

 private:
  friend class ScriptOwned;

  void Add(ScriptOwned* object);
  void Release(ScriptOwned* object);
  void ScheduleDeletion();

  v8::Isolate* const isolate_;
  EntryHook entry_hook_ = [](const std::function<void()>& call) { call(); };
  NativeCall* current_call_ = nullptr;
  std::unordered_map<const void*, v8::Global<v8::FunctionTemplate>> templates_;
  std::unordered_map<const void*, v8::Global<v8::ObjectTemplate>> object_templates_;
  std::unordered_set<ScriptOwned*> owned_;
  std::deque<ScriptOwned*> released_;
  bool deletion_scheduled_ = false;
  base::Lifetime lifetime_;
};

}  // namespace vexbind
