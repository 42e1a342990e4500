#pragma once

#include "platform/ui/image.h"

namespace content {

// The mouse cursor that a page asks for.
struct Cursor {
  // Those that the toolkit tells apart, with the engine's numbers.
  enum class Type {
    kPointer = 0,
    kCross = 1,
    kHand = 2,
    kIBeam = 3,
    kWait = 4,
    kHelp = 5,
    kNorthSouthResize = 14,
    kEastWestResize = 15,
    kNorthEastSouthWestResize = 16,
    kNorthWestSouthEastResize = 17,
    kColumnResize = 18,
    kRowResize = 19,
    kMove = 29,
    kAlias = 33,
    kProgress = 34,
    kCopy = 36,
    kNone = 37,
    kNotAllowed = 38,
    kGrab = 41,
    kGrabbing = 42,
    kCustom = 43,
  };

  Type type = Type::kPointer;

  // Of a custom cursor.
  gfx::Image image;
  double image_scale_factor = 1;
  gfx::Point hotspot;
};

}  // namespace content
