#pragma once

#include <cstdint>

// All in device-independent pixels.
namespace gfx {

struct Point {
  int x = 0;
  int y = 0;

  bool operator==(const Point&) const = default;
};

struct Size {
  int width = 0;
  int height = 0;

  bool operator==(const Size&) const = default;
};

struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  Point origin() const { return {x, y}; }
  Size size() const { return {width, height}; }
  bool IsEmpty() const { return width <= 0 || height <= 0; }
  bool Contains(Point point) const {
    return point.x >= x && point.y >= y && int64_t{point.x} - x < width &&
           int64_t{point.y} - y < height;
  }
  bool operator==(const Rect&) const = default;
};

// The thickness of something around a rectangle.
struct Insets {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  Insets operator-() const { return {-left, -top, -right, -bottom}; }
  bool operator==(const Insets&) const = default;
};

// Moves each edge inwards. Numbers saturate, and a size stops at 0.
Rect Inset(const Rect& rect, const Insets& insets);

}  // namespace gfx
