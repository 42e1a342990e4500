#pragma once

#include <array>

#include "platform/base/gurl.h"
#include "platform/base/prefs/pref_service.h"

// The zoom levels in a profile's preferences. Each level is 20 % larger than the one below it, and
// 0 is the original size.
class ZoomLevelPrefs {
 public:
  using Subscriptions = std::array<base::Subscription, 2>;

  explicit ZoomLevelPrefs(base::PrefService& prefs) : prefs_(prefs) {}

  double GetDefaultZoomLevel() const;
  void SetDefaultZoomLevel(double level);

  // The level kept for the URL's host, else the default.
  double GetZoomLevelForURL(const GURL& url) const;

  [[nodiscard]] Subscriptions Observe(const base::Task& on_change);

 private:
  base::PrefService& prefs_;
};
