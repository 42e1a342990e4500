#include "platform/content/navigation_controller.h"

#include <cstdint>
#include <utility>

namespace content {

int NavigationController::GetCurrentEntryIndex() const {
  const int pending = GetPendingEntryIndex();
  return pending >= 0 ? pending : GetLastCommittedEntryIndex();
}

const NavigationEntry* NavigationController::GetLastCommittedEntry() const {
  return GetEntryAtIndex(GetLastCommittedEntryIndex());
}

const NavigationEntry* NavigationController::GetActiveEntry() const {
  const NavigationEntry* const pending = GetPendingEntry();
  return pending ? pending : GetLastCommittedEntry();
}

const NavigationEntry* NavigationController::GetVisibleEntry() const {
  return GetPendingEntryIndex() < 0 ? GetActiveEntry() : GetLastCommittedEntry();
}

const NavigationEntry* NavigationController::GetEntryAtOffset(int offset) const {
  const int64_t index = int64_t{GetCurrentEntryIndex()} + offset;
  return std::in_range<int>(index) ? GetEntryAtIndex(index) : nullptr;
}

void NavigationController::GoToOffset(int offset) {
  if (CanGoToOffset(offset)) GoToIndex(GetCurrentEntryIndex() + offset);
}

}  // namespace content
