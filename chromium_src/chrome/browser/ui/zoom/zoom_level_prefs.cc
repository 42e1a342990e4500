#include "chromium_src/chrome/browser/ui/zoom/zoom_level_prefs.h"

#include <cmath>

#include "chromium_src/chrome/common/pref_names.h"

namespace {

// Both preferences have an entry for each storage partition of the profile; this is the default
// one.
constexpr char kPartitionKey[] = "x";

}  // namespace

double ZoomLevelPrefs::GetDefaultZoomLevel() const {
  return base::Find<double>(prefs_.GetValue(prefs::kPartitionDefaultZoomLevel), kPartitionKey)
      .value_or(0);
}

void ZoomLevelPrefs::SetDefaultZoomLevel(double level) {
  if (!std::isfinite(level) || level == GetDefaultZoomLevel()) return;
  auto levels = prefs_.Get<base::DictionaryValue>(prefs::kPartitionDefaultZoomLevel);
  levels[kPartitionKey] = level;
  prefs_.Set(prefs::kPartitionDefaultZoomLevel, std::move(levels));
}

double ZoomLevelPrefs::GetZoomLevelForURL(const GURL& url) const {
  const base::Value& hosts =
      base::At(prefs_.GetValue(prefs::kPartitionPerHostZoomLevels), kPartitionKey);
  return base::Find<double>(hosts, url.host()).value_or(GetDefaultZoomLevel());
}

ZoomLevelPrefs::Subscriptions ZoomLevelPrefs::Observe(const base::Task& on_change) {
  return {prefs_.Observe(prefs::kPartitionDefaultZoomLevel, on_change),
          prefs_.Observe(prefs::kPartitionPerHostZoomLevels, on_change)};
}
