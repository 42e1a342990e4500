#pragma once

#include <functional>
#include <map>

#include "chromium_src/chrome/browser/extensions/global_shortcut_listener.h"
#include "ostrel/browser/api/trackable_object.h"
#include "platform/ui/accelerator.h"

namespace ostrel::api {

// Runs script functions for accelerators that work system-wide, also while none of the
// application's windows has the focus.
class GlobalShortcut final : public TrackableObject<GlobalShortcut>,
                             private GlobalShortcutListener::Observer {
 public:
  static constexpr char kClassName[] = "GlobalShortcut";

  static void BuildPrototype(vexbind::ObjectTemplateBuilder& prototype);
  static vexbind::Handle<GlobalShortcut> Create(v8::Isolate* isolate);

 private:
  using Callback = std::function<void()>;

  // False when another program or another part of this one holds the accelerator, this object
  // included: a registered callback stays.
  bool Register(const ui::Accelerator& accelerator, Callback callback);
  bool IsRegistered(const ui::Accelerator& accelerator) const {
    return callbacks_.contains(accelerator);
  }
  void Unregister(const ui::Accelerator& accelerator);
  void UnregisterAll();

  void WillDestroy() override { UnregisterAll(); }

  // GlobalShortcutListener::Observer:
  void OnKeyPressed(const ui::Accelerator& accelerator) override;

  std::map<ui::Accelerator, Callback> callbacks_;
};

}  // namespace ostrel::api
