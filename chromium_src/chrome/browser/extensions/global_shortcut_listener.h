#pragma once

#include <map>
#include <memory>

#include "platform/ui/accelerator.h"
#include "platform/ui/global_hot_keys.h"

// Takes accelerators from the system for the whole process, so that they work while none of its
// windows has the focus, and hands their presses to the observers that registered them. Every
// method must be called on the UI thread.
class GlobalShortcutListener {
 public:
  class Observer {
   public:
    virtual void OnKeyPressed(const ui::Accelerator& accelerator) = 0;

   protected:
    ~Observer() = default;
  };

  static GlobalShortcutListener& GetInstance();

  // False when some observer holds the accelerator already, or the system refuses it.
  bool RegisterAccelerator(const ui::Accelerator& accelerator, Observer* observer);
  // Lets go of the accelerator if the observer holds it.
  void UnregisterAccelerator(const ui::Accelerator& accelerator, Observer* observer);
  void UnregisterAccelerators(Observer* observer);

 private:
  GlobalShortcutListener() = default;

  bool StartListening();
  void StopListening() { hot_keys_.reset(); }
  void NotifyKeyPressed(const ui::Accelerator& accelerator);

  std::map<ui::Accelerator, Observer*> accelerators_;
  // Present while there are accelerators.
  std::unique_ptr<ui::GlobalHotKeys> hot_keys_;
};
