#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace content {

// The engine aborts as soon as the category "base" records, which a wildcard, an escaped letter
// or an empty filter includes even beside "-base", and a few others end every renderer. This
// rewrites a filter into the categories it would enable, named one by one from those the engine
// lists, without those. A filter that enables nothing stays one that enables nothing.
std::string MakeSafeCategoryFilter(std::string_view filter,
                                   const std::vector<std::string>& known_categories);

}  // namespace content
