#include "platform/ui/keyboard_codes.h"

#include <string_view>

namespace ui {
namespace {

constexpr std::string_view kShiftedDigits = ")!@#$%^&*(";

constexpr struct {
  char plain;
  char shifted;
  KeyboardCode code;
} kPunctuationKeys[] = {
    {';', ':', VKEY_OEM_1},     {'=', '+', VKEY_OEM_PLUS},   {',', '<', VKEY_OEM_COMMA},
    {'-', '_', VKEY_OEM_MINUS}, {'.', '>', VKEY_OEM_PERIOD}, {'/', '?', VKEY_OEM_2},
    {'`', '~', VKEY_OEM_3},     {'[', '{', VKEY_OEM_4},      {'\\', '|', VKEY_OEM_5},
    {']', '}', VKEY_OEM_6},     {'\'', '"', VKEY_OEM_7},
};

}  // namespace

KeyStroke KeyboardCodeFromCharCode(char character) {
  constexpr std::string_view kOwnCode = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 \b\t\r\x1b";
  if (kOwnCode.find(character) != std::string_view::npos) return {KeyboardCode(character)};
  if (character >= 'a' && character <= 'z') return {KeyboardCode(VKEY_A + character - 'a')};
  if (character == '\x7f') return {VKEY_DELETE};
  if (const size_t digit = kShiftedDigits.find(character); digit != std::string_view::npos) {
    return {KeyboardCode(VKEY_0 + digit), true};
  }
  for (const auto& [plain, shifted, code] : kPunctuationKeys) {
    if (character == plain || character == shifted) return {code, character == shifted};
  }
  return {};
}

}  // namespace ui
