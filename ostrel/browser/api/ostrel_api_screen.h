#pragma once

#include "ostrel/browser/api/event_emitter.h"
#include "platform/ui/screen.h"

namespace ostrel::api {

// Tells scripts which displays there are, and when that changes.
class Screen final : public EventEmitter<Screen>, private ui::DisplayObserver {
 public:
  static constexpr char kClassName[] = "Screen";

  static void BuildPrototype(vexbind::ObjectTemplateBuilder& prototype);
  static vexbind::Handle<Screen> Create(v8::Isolate* isolate);

 private:
  void AfterInit() override { ui::Screen::Get().AddObserver(this); }
  void WillDestroy() override { ui::Screen::Get().RemoveObserver(this); }

  // ui::DisplayObserver:
  void OnDisplayAdded(const ui::Display& display) override;
  void OnDisplayRemoved(const ui::Display& display) override;
  void OnDisplayMetricsChanged(const ui::Display& before, const ui::Display& display) override;
};

}  // namespace ostrel::api
