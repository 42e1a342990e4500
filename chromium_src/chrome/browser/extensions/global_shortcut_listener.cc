/*
 * Maps each accelerator to the one observer that holds it, and opens the system connection only
 * while the map has entries. A press comes back through the callback given to GlobalHotKeys and is
 * passed to the observer found in the map. Observers are not owned, so they must unregister before
 * they are destroyed.
 */
#include "chromium_src/chrome/browser/extensions/global_shortcut_listener.h"

#include "platform/base/logging.h"
#include "platform/base/task_runner.h"

namespace {

void CheckOnUiThread() {
  CHECK(base::TaskRunner::Current().get() == &base::UiThread())
      << "Global shortcuts are for the UI thread";
}

}  // namespace

GlobalShortcutListener& GlobalShortcutListener::GetInstance() {
  CheckOnUiThread();
  // The instance is not deleted, so no destructor runs for it at exit.
  static GlobalShortcutListener& instance = *new GlobalShortcutListener;
  return instance;
}

bool GlobalShortcutListener::RegisterAccelerator(const ui::Accelerator& accelerator,
                                                 Observer* observer) {
  CheckOnUiThread();
  if (accelerators_.contains(accelerator)) return false;
  if (!hot_keys_ && !StartListening()) return false;
  if (!hot_keys_->Grab(accelerator)) {
    // Closes a connection that was opened just for this refused accelerator.
    if (accelerators_.empty()) StopListening();
    return false;
  }
  accelerators_.emplace(accelerator, observer);
  return true;
}

void GlobalShortcutListener::UnregisterAccelerator(const ui::Accelerator& accelerator,
                                                   Observer* observer) {
  CheckOnUiThread();
  const auto found = accelerators_.find(accelerator);
  // Another observer's accelerator is left alone. Past this point the map has an entry, so
  // hot_keys_ is set.
  if (found == accelerators_.end() || found->second != observer) return;
  hot_keys_->Ungrab(accelerator);
  accelerators_.erase(found);
  if (accelerators_.empty()) StopListening();
}

void GlobalShortcutListener::UnregisterAccelerators(Observer* observer) {
  CheckOnUiThread();
  std::erase_if(accelerators_, [&](const auto& entry) {
    if (entry.second != observer) return false;
    hot_keys_->Ungrab(entry.first);
    return true;
  });
  // Harmless when nothing was held, as resetting an empty pointer does nothing.
  if (accelerators_.empty()) StopListening();
}

bool GlobalShortcutListener::StartListening() {
  hot_keys_ = ui::GlobalHotKeys::Create(
      [this](const ui::Accelerator& accelerator) { NotifyKeyPressed(accelerator); });
  if (!hot_keys_) LOG(ERROR) << "The display refused a connection for global shortcuts";
  return bool(hot_keys_);
}

void GlobalShortcutListener::NotifyKeyPressed(const ui::Accelerator& accelerator) {
  const auto found = accelerators_.find(accelerator);
  // A press whose accelerator has been released meanwhile is dropped.
  if (found != accelerators_.end()) found->second->OnKeyPressed(accelerator);
}
