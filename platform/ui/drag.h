#pragma once

#include <filesystem>
#include <vector>

#include "platform/ui/image.h"

namespace ui {

class View;

// Drags the files out of `view` from where the pointer is, showing `icon`, for another program to
// copy or link, while the user holds a mouse button down. Returns when the user has dropped them or
// given up, or at once when no button is held; meanwhile everything else goes on.
void DragFileItems(const std::vector<std::filesystem::path>& files, const gfx::Image& icon,
                   View& view);

}  // namespace ui
