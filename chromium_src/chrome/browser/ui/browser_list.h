#pragma once

#include <vector>

#include "platform/base/observer_list.h"

class WindowBrowser;

// Every WindowBrowser of the process, and the order in which they were last active.
class BrowserList {
 public:
  class Observer {
   public:
    virtual void OnBrowserAdded(WindowBrowser& browser) {}
    virtual void OnBrowserRemoved(WindowBrowser& browser) {}
    virtual void OnBrowserSetLastActive(WindowBrowser& browser) {}

   protected:
    ~Observer() = default;
  };

  static BrowserList& GetInstance();

  static void AddObserver(Observer* observer) { GetInstance().observers_.AddObserver(observer); }
  static void RemoveObserver(Observer* observer) {
    GetInstance().observers_.RemoveObserver(observer);
  }

  static void AddBrowser(WindowBrowser& browser);
  static void RemoveBrowser(WindowBrowser& browser);
  static void SetLastActive(WindowBrowser& browser);

  // Null when none of the browsers has ever been active.
  WindowBrowser* GetLastActive() const;
  // Oldest first.
  const std::vector<WindowBrowser*>& browsers() const { return browsers_; }

 private:
  BrowserList() = default;

  std::vector<WindowBrowser*> browsers_;
  std::vector<WindowBrowser*> last_active_browsers_;
  base::ObserverList<Observer> observers_;
};
