/*
 * Checks how an id becomes a name fit for a file: other characters turn into "_", as does a
 * leading dot or dash, and the length is capped.
 */
#include "ostrel/browser/desktop_file_id.h"

#include <gmock/gmock.h>

namespace ostrel {
namespace {

// In "../../.config/autostart/x" the first dot and the slashes are replaced while later dots stay,
// so the result is one name and no path.
TEST(DesktopFileId, KeepsOnlyWhatIsSafeInAFileName) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"lumeth.app.Demo", "lumeth.app.Demo"},
      {"org.example.My_App-2", "org.example.My_App-2"},
      {"a/b", "a_b"},
      {"../../.config/autostart/x", "_._.._.config_autostart_x"},
      {"line\nbreak", "line_break"},
      {"with space", "with_space"},
      {"caf\xc3\xa9 \xf0\x9f\x98\x80", "caf___"},  // One "_" for each character.
      {".hidden", "_hidden"},
      {"-option", "_option"},
      {".", "_"},
      {"", "_"},
      {"\x80\x80", "_"},  // Stray continuation bytes are no character.
  };
  for (const auto& [id, expected] : cases) EXPECT_EQ(MakeDesktopFileId(id), expected) << id;
}

// The limit holds for replaced characters as for kept ones.
TEST(DesktopFileId, CutsALongIdToFitAFileName) {
  EXPECT_EQ(MakeDesktopFileId(std::string(300, 'a')), std::string(kMaxDesktopFileIdSize, 'a'));
  EXPECT_EQ(MakeDesktopFileId(std::string(300, '/')), std::string(kMaxDesktopFileIdSize, '_'));
}

}  // namespace
}  // namespace ostrel
