/*
 * Makes and checks extension ids. Both generators hash their input with the same function, so an
 * id depends on nothing but the key's decoded bytes or the path's text.
 */
#include "halvek/browser/extensions/extension_id.h"

#include <algorithm>

#include "platform/base/strings.h"

namespace extensions {
namespace {

constexpr size_t kIdLength = 32;

std::string IdFromBytes(std::string_view bytes) {
  std::string id = base::Sha256Hex(bytes).substr(0, kIdLength);
  // Shifts each hex digit into letters: "0" becomes "a" and "f" becomes "p", so "3c" gives "dm".
  for (char& c : id) c = static_cast<char>('a' + *base::ParseInteger<int>({&c, 1}, 16));
  return id;
}

}  // namespace

bool IdIsValid(std::string_view id) {
  return id.size() == kIdLength &&
         std::ranges::all_of(id, [](char c) { return c >= 'a' && c <= 'p'; });
}

std::optional<std::string> GenerateIdFromKey(std::string_view key) {
  std::string text;
  std::ranges::copy_if(key, std::back_inserter(text), [](char c) { return !isspace(c); });
  const std::optional<std::string> bytes = base::Base64Decode(text);
  // An empty key is refused, since all such extensions would share one id.
  if (!bytes || bytes->empty()) return std::nullopt;
  return IdFromBytes(*bytes);
}

std::string GenerateIdForPath(const std::filesystem::path& path) {
  return IdFromBytes(path.string());
}

}  // namespace extensions
