#pragma once

#include <QUrl>
#include <deque>
#include <memory>
#include <vector>

#include "platform/base/task_runner.h"
#include "platform/base/values.h"
#include "platform/content/navigation_controller.h"

namespace content {

class EnginePage;

// Mirrors the engine's history at each commit, adding what Qt does not tell about an entry, and
// follows the load that the embedder asked for until it commits or fails.
class PageHistory final : public NavigationController {
 public:
  explicit PageHistory(EnginePage& page);

  // For the NavigationTracker. Start fills in what the embedder said about its own load.
  void NavigationStarted(NavigationHandle& navigation);
  void NavigationCommitted(NavigationHandle& navigation);
  void NavigationFinished(const NavigationHandle& navigation);

  // Reports the committed document's titles now, ahead of an event that implies them.
  void FlushTitles();

  // Forgets a load whose navigation has not begun.
  void DropUnstartedLoad();
  // While they are held, the latest load stays pending.
  void SetLoadsHeld(bool held);

  // NavigationController:
  WebContents& GetWebContents() const override;
  void LoadURLWithParams(const LoadURLParams& params) override;
  void Reload(ReloadType type) override;
  void GoToIndex(int index) override;
  void CopyStateFrom(const NavigationController& source) override;
  void Restore(const NavigationEntry& entry) override;
  bool RemoveEntryAtIndex(int index) override;
  int GetEntryCount() const override;
  const NavigationEntry* GetEntryAtIndex(int index) const override;
  int GetLastCommittedEntryIndex() const override;
  const NavigationEntry* GetPendingEntry() const override;
  int GetPendingEntryIndex() const override;
  bool NeedsReload() const override;
  bool IsInitialNavigation() const override;

 private:
  // The engine cannot drop a single entry, so a removed one is only hidden.
  struct Slot {
    NavigationEntry entry;
    QUrl qt_url;  // Qt escapes more than the engine does.
    bool is_removed = false;
  };

  struct PendingLoad {
    NavigationEntry entry;
    ReloadType reload_type = ReloadType::kNone;
    bool replaces_current_entry = false;
    bool is_history_copy = false;
    base::Task dispatch;
    bool is_dispatched = false;
    const NavigationHandle* navigation = nullptr;
  };

  struct Title {
    QUrl url;
    std::string text;
  };

  void StartLoad(PendingLoad load, base::Task dispatch);
  void DispatchPendingLoad();
  void LoadAnswered(const base::Value& result);
  bool IsPendingLoad(const NavigationHandle& navigation) const;
  void TitleChanged();
  void ReportTitle(const Title& title);
  void Mirror();
  Slot* FindSlot(int unique_id);
  int IndexOf(int unique_id) const;

  EnginePage& page_;
  std::vector<Slot> slots_;
  int committed_id_ = 0;
  bool loads_held_ = false;
  std::shared_ptr<PendingLoad> pending_;
  std::deque<std::shared_ptr<Title>> unreported_titles_;
};

}  // namespace content
