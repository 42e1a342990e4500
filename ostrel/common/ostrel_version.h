#pragma once

namespace ostrel {

// The engine version that scripts and pages are told, which is not the engine's own.
inline constexpr char kChromeVersion[] = "60.0.3112.101";

}  // namespace ostrel
