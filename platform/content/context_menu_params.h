/*
 * Carries what is known about the spot where a context menu was requested: the link, media,
 * selection and spelling there, and which actions apply. The defaults describe a spot with none of
 * these.
 */
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/base/gurl.h"
#include "platform/ui/geometry.h"

namespace content {

// What the user asked a context menu for.
struct ContextMenuParams {
  enum class MediaType { kNone, kImage, kVideo, kAudio, kCanvas, kFile, kPlugin };
  enum class SourceType { kNone, kMouse, kKeyboard };

  // Bits of media_flags. Bits 4 and 8 have no name here, so test single flags with "&" rather than
  // comparing the whole number.
  enum MediaFlag {
    kInError = 1 << 0,
    kPaused = 1 << 1,
    kMuted = 1 << 2,
    kLoop = 1 << 3,
    kHasAudio = 1 << 5,
    kCanToggleControls = 1 << 6,
    kControls = 1 << 7,
    kCanRotate = 1 << 9,
  };

  enum EditFlag {
    kCanUndo = 1 << 0,
    kCanRedo = 1 << 1,
    kCanCut = 1 << 2,
    kCanCopy = 1 << 3,
    kCanPaste = 1 << 4,
    kCanDelete = 1 << 5,
    kCanSelectAll = 1 << 6,
  };

  gfx::Point position;  // In the page's view.
  GURL link_url;
  std::string link_text;
  GURL page_url;
  GURL frame_url;
  GURL src_url;
  MediaType media_type = MediaType::kNone;
  int media_flags = 0;
  bool has_image_contents = false;
  bool is_editable = false;
  // EditFlag values joined with "|": cut, copy and paste together are 4 + 8 + 16 = 28.
  int edit_flags = 0;
  std::string selection_text;
  std::string title_text;
  std::string misspelled_word;
  std::vector<std::string> dictionary_suggestions;
  SourceType source_type = SourceType::kNone;
  // What the embedder adds.
  std::map<std::string, std::string> properties;
};

}  // namespace content
