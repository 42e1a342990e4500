/*
 * Turns text into a key stroke. A single character goes to the toolkit's character lookup; other
 * text is lowercased and tried as "plus", then against a table of names, then as a function key.
 * Text that matches nothing gives an empty stroke.
 */
#include "ostrel/common/keyboard_util.h"

#include <string>
#include <utility>

#include "platform/base/logging.h"
#include "platform/base/strings.h"

namespace ostrel {
namespace {

constexpr std::pair<std::string_view, ui::KeyboardCode> kKeyNames[] = {
    {"ctrl", ui::VKEY_CONTROL},
    {"control", ui::VKEY_CONTROL},
    {"commandorcontrol", ui::VKEY_CONTROL},
    {"cmdorctrl", ui::VKEY_CONTROL},
    {"super", ui::VKEY_COMMAND},
    {"cmd", ui::VKEY_COMMAND},
    {"command", ui::VKEY_COMMAND},
    {"meta", ui::VKEY_COMMAND},
    {"alt", ui::VKEY_MENU},
    {"option", ui::VKEY_MENU},
    {"shift", ui::VKEY_SHIFT},
    {"altgr", ui::VKEY_ALTGR},
    {"tab", ui::VKEY_TAB},
    {"space", ui::VKEY_SPACE},
    {"backspace", ui::VKEY_BACK},
    {"delete", ui::VKEY_DELETE},
    {"insert", ui::VKEY_INSERT},
    {"enter", ui::VKEY_RETURN},
    {"return", ui::VKEY_RETURN},
    {"up", ui::VKEY_UP},
    {"down", ui::VKEY_DOWN},
    {"left", ui::VKEY_LEFT},
    {"right", ui::VKEY_RIGHT},
    {"home", ui::VKEY_HOME},
    {"end", ui::VKEY_END},
    {"pageup", ui::VKEY_PRIOR},
    {"pagedown", ui::VKEY_NEXT},
    {"esc", ui::VKEY_ESCAPE},
    {"escape", ui::VKEY_ESCAPE},
    {"volumemute", ui::VKEY_VOLUME_MUTE},
    {"volumeup", ui::VKEY_VOLUME_UP},
    {"volumedown", ui::VKEY_VOLUME_DOWN},
    {"medianexttrack", ui::VKEY_MEDIA_NEXT_TRACK},
    {"mediaprevioustrack", ui::VKEY_MEDIA_PREV_TRACK},
    {"mediastop", ui::VKEY_MEDIA_STOP},
    {"mediaplaypause", ui::VKEY_MEDIA_PLAY_PAUSE},
    {"printscreen", ui::VKEY_SNAPSHOT},
};

ui::KeyStroke KeyboardCodeFromKeyIdentifier(std::string_view identifier) {
  const std::string name = base::ToLowerAscii(identifier);
  // Kept out of the table, whose rows hold only a code, because this stroke also sets its second
  // field.
  if (name == "plus") return {ui::VKEY_OEM_PLUS, true};
  for (const auto& [known_name, code] : kKeyNames) {
    if (name == known_name) return {code};
  }

  if (name.starts_with('f')) {
    // "f12" gives VKEY_F1 + 11, which relies on consecutive codes. A failed parse counts as 0, so
    // "foo" ends in the warning just as "f0" and "f25" do.
    const int number = base::ParseInteger<int>(name.substr(1)).value_or(0);
    if (number >= 1 && number <= 24) return {ui::KeyboardCode(ui::VKEY_F1 + number - 1)};
    LOG(WARNING) << name << " is not available on keyboard";
  } else if (name.size() > 2) {
    // Unmatched names of two bytes or fewer get no message, including the empty string.
    LOG(WARNING) << "Invalid accelerator token: " << name;
  }
  return {};
}

}  // namespace

ui::KeyStroke KeyboardCodeFromStr(std::string_view text) {
  // The size is in bytes: a character that takes two in UTF-8 is looked up as a name.
  return text.size() == 1 ? ui::KeyboardCodeFromCharCode(text[0])
                          : KeyboardCodeFromKeyIdentifier(text);
}

}  // namespace ostrel
