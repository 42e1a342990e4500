#pragma once

#include <string_view>

namespace ostrel {

// The name that scripts know one of the engine's cursor types by.
std::string_view CursorTypeToString(int type);

}  // namespace ostrel
