#pragma once

#include <string_view>

namespace content {

// The world in each frame that watches its forms, and the binding through which it reports.
inline constexpr char kFormsWorldName[] = "Halvek forms";
inline constexpr char kFormsBindingName[] = "halvekForms";

// Runs at the start of every document, in that world.
extern const char kFormsWorldScript[];

}  // namespace content
