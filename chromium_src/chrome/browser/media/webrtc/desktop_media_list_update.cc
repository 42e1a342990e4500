/*
 * Turns the old source list into the described one in three passes: remove, insert, then reorder
 * and rename. The observer hears each step with indexes valid at that moment. The ids in the
 * descriptions must be distinct.
 */
#include "chromium_src/chrome/browser/media/webrtc/desktop_media_list_update.h"

#include <algorithm>
#include <set>

#include "chromium_src/chrome/browser/media/webrtc/desktop_media_list_observer.h"

using content::DesktopMediaID;
using Source = DesktopMediaList::Source;

void UpdateSources(const std::vector<SourceDescription>& descriptions, std::vector<Source>& sources,
                   DesktopMediaListObserver& observer) {
  const auto at = [&](size_t index) { return sources.begin() + static_cast<ptrdiff_t>(index); };

  std::set<DesktopMediaID> new_ids;
  for (const SourceDescription& description : descriptions) new_ids.insert(description.id);
  for (size_t i = 0; i < sources.size();) {
    if (new_ids.contains(sources[i].id)) {
      ++i;
      continue;
    }
    // Told before the erase, so the observer can still read the source. The index then stays put,
    // as the next source slides into it.
    observer.OnSourceRemoved(static_cast<int>(i));
    sources.erase(at(i));
  }

  // What remains is all described, so equal sizes mean nothing is missing.
  if (sources.size() < descriptions.size()) {
    std::set<DesktopMediaID> current_ids;
    for (const Source& source : sources) current_ids.insert(source.id);
    for (size_t i = 0; i < descriptions.size(); ++i) {
      if (current_ids.contains(descriptions[i].id)) continue;
      // Earlier descriptions are all present by now, so the list has at least i entries.
      sources.insert(at(i), Source{.id = descriptions[i].id, .name = descriptions[i].name});
      observer.OnSourceAdded(static_cast<int>(i));
    }
  }

  for (size_t position = 0; position < descriptions.size(); ++position) {
    const SourceDescription& description = descriptions[position];
    if (sources[position].id != description.id) {
      // Positions before this one already match. From A, B, C to C, A, B, a single move from 2 to
      // 0 suffices, and C keeps its thumbnail.
      const auto found = std::find_if(at(position + 1), sources.end(), [&](const Source& source) {
        return source.id == description.id;
      });
      const auto old_position = static_cast<int>(found - sources.begin());
      Source moved = std::move(*found);
      sources.erase(found);
      sources.insert(at(position), std::move(moved));
      observer.OnSourceMoved(old_position, static_cast<int>(position));
    }
    if (sources[position].name != description.name) {
      sources[position].name = description.name;
      observer.OnSourceNameChanged(static_cast<int>(position));
    }
  }
}
