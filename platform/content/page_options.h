#pragma once

#include <utility>
#include <vector>

#include "platform/ui/geometry.h"

namespace content {

struct DeviceEmulationParams {
  enum class ScreenPosition { kDesktop, kMobile };

  ScreenPosition screen_position = ScreenPosition::kDesktop;
  gfx::Size screen_size;
  gfx::Point view_position;
  float device_scale_factor = 0;  // 0 keeps the screen's.
  gfx::Size view_size;
  bool fit_to_view = false;
  float offset_x = 0;
  float offset_y = 0;
  float scale = 1;
};

struct FindOptions {
  bool forward = true;
  bool match_case = false;
  bool find_next = false;
  bool word_start = false;
  bool medial_capital_as_word_start = false;
};

enum class StopFindAction { kClearSelection, kKeepSelection, kActivateSelection };

// What the engine found; it tells no rectangle of the active match.
struct FindResult {
  int matches = 0;
  int active_match_ordinal = 0;
};

enum class EditCommand {
  kUndo,
  kRedo,
  kCut,
  kCopy,
  kPaste,
  kPasteAndMatchStyle,
  kDelete,
  kSelectAll,
  kCollapseSelection,
};

// Which addresses of this machine WebRTC may tell a peer.
enum class WebRtcIpHandlingPolicy {
  kDefault,
  kDefaultPublicAndPrivateInterfaces,
  kDefaultPublicInterfaceOnly,
  kDisableNonProxiedUdp,
};

enum class SavePageType { kHtmlOnly, kHtmlComplete, kMhtml };

struct PdfSettings {
  bool landscape = false;
  gfx::Size page_size_microns{210000, 297000};
  // Top, right, bottom, left.
  int margins_microns[4] = {10000, 10000, 10000, 10000};
  // Each a first and last page, from 1; none for all pages.
  std::vector<std::pair<int, int>> page_ranges;
};

}  // namespace content
