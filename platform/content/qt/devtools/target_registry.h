#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/content/qt/devtools/devtools_target.h"

class QWebEnginePage;

namespace content {

class Engine;

// Has the engine hold every new target, shows it to its page and to the features, and resumes it.
class TargetRegistry {
 public:
  explicit TargetRegistry(Engine& engine);

  // Has the engine make a new page, and opens `target` on it. The target must not outlive the
  // page.
  void Attach(QWebEnginePage& page, DevToolsTarget& target);
  // Opens `target` on the page that Qt has put in the target's page for `opener`. The engine
  // announces a page that a script opened with its opener, before or after; one that a link opens
  // elsewhere it makes now, and announces in turn.
  void Adopt(EnginePage& opener, DevToolsTarget& target);

  // Detaches from the page's target, for `replace` has the engine give the page a new one, which
  // `target` then opens. When `replace` answers false, `target` opens the old one again. Commands
  // sent to the target meanwhile wait.
  void Replace(DevToolsTarget& target, std::function<bool()> replace);

 private:
  struct Adoption {
    std::weak_ptr<EnginePage> opener;
    std::weak_ptr<DevToolsTarget> target;
  };

  void Reattach(DevToolsTarget& target, const std::string& target_id);
  void TopLevelTargetAttached(const base::Value& event);
  void OpenedTargetAttached(const base::Value& event);
  bool TakeAdoption(const DevToolsTarget& target);
  static bool IsOpenedBy(EnginePage& opener, const base::Value& event);
  void Remember(const base::Value& event);
  void AddChild(DevToolsTarget::Children& siblings, EnginePage* page, const base::Value& event);
  void Open(DevToolsTarget& target, const base::Value& event);
  void SetUp(DevToolsTarget& target);
  void Release(DevToolsSession& parent, const base::Value& event);

  Engine& engine_;
  // Qt does not tell a page's target, but targets are announced in the order the pages were made.
  std::deque<std::weak_ptr<DevToolsTarget>> unannounced_;
  // Pages that others opened, in the order Qt handed them over, and the engine's announcements
  // that came before. Those wait for the debugger, and so does each opener's window.open.
  std::deque<Adoption> adopted_;
  std::deque<base::Value> opened_;
  bool has_had_page_ = false;
  bool has_revealed_early_ = false;
  DevToolsTarget::Children shared_workers_;
  std::vector<DevToolsSession::Subscription> subscriptions_;
  // Target ids by session id, and the same ids for look-up.
  std::map<std::string, std::string> page_sessions_;
  std::set<std::string> page_ids_;
};

}  // namespace content
