#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ui/geometry.h"

namespace ui {

struct Display {
  int64_t id = 0;
  gfx::Rect bounds;
  gfx::Rect work_area;  // What panels and docks leave free.
  double scale_factor = 1;
  int rotation = 0;  // In degrees.
  bool has_touch = false;

  bool operator==(const Display&) const = default;
};

class DisplayObserver {
 public:
  virtual void OnDisplayAdded(const Display& display) = 0;
  virtual void OnDisplayRemoved(const Display& display) = 0;
  virtual void OnDisplayMetricsChanged(const Display& before, const Display& display) = 0;

 protected:
  ~DisplayObserver() = default;
};

// The displays of the desktop. There is always at least one.
class Screen {
 public:
  static Screen& Get();

  virtual void AddObserver(DisplayObserver* observer) = 0;
  virtual void RemoveObserver(DisplayObserver* observer) = 0;

  virtual gfx::Point GetCursorScreenPoint() const = 0;
  // The primary one comes first.
  virtual std::vector<Display> GetAllDisplays() const = 0;

  Display GetPrimaryDisplay() const;
  Display GetDisplayNearestPoint(gfx::Point point) const;
  // The one that holds most of `rect`, or else the nearest.
  Display GetDisplayMatching(const gfx::Rect& rect) const;

 protected:
  ~Screen() = default;
};

}  // namespace ui
