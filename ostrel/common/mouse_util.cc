/*
 * Translates the engine's cursor number into a name by using it as an index into a fixed table.
 */
#include "ostrel/common/mouse_util.h"

#include <iterator>

namespace ostrel {

std::string_view CursorTypeToString(int type) {
  // In the order of the engine's cursor types.
  constexpr std::string_view kNames[] = {
      "default",       "crosshair",  "pointer",      "text",       "wait",        "help",
      "e-resize",      "n-resize",   "ne-resize",    "nw-resize",  "s-resize",    "se-resize",
      "sw-resize",     "w-resize",   "ns-resize",    "ew-resize",  "nesw-resize", "nwse-resize",
      "col-resize",    "row-resize", "m-panning",    "e-panning",  "n-panning",   "ne-panning",
      "nw-panning",    "s-panning",  "se-panning",   "sw-panning", "w-panning",   "move",
      "vertical-text", "cell",       "context-menu", "alias",      "progress",    "nodrop",
      "copy",          "none",       "not-allowed",  "zoom-in",    "zoom-out",    "grab",
      "grabbing",      "custom"};
  // The signed size allows a plain range check: 2 gives "pointer" and 43 "custom", while -1 and 44
  // fall back to "default". A name inserted midway would shift all that follow.
  return kNames[type >= 0 && type < std::ssize(kNames) ? type : 0];
}

}  // namespace ostrel
