#pragma once

#include <string>
#include <vector>

#include "chromium_src/chrome/browser/media/webrtc/desktop_media_list.h"

class DesktopMediaListObserver;

// What one pass over the desktop found, before any picture.
struct SourceDescription {
  content::DesktopMediaID id;
  std::string name;
};

// Makes `sources` hold exactly the descriptions' ids, in their order and with their names, and
// tells `observer` of each step: removals, then additions, then moves and new names. Thumbnails
// travel with their entries.
void UpdateSources(const std::vector<SourceDescription>& descriptions,
                   std::vector<DesktopMediaList::Source>& sources,
                   DesktopMediaListObserver& observer);
