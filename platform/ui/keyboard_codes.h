#pragma once

namespace ui {

// Names a key, not the character that it types. These are the numbers that pages see as `keyCode`;
// letters and digits have their upper-case ASCII codes.
enum KeyboardCode : int {
  VKEY_UNKNOWN = 0,
  VKEY_BACK = 8,
  VKEY_TAB = 9,
  VKEY_RETURN = 13,
  VKEY_SHIFT = 16,
  VKEY_CONTROL = 17,
  VKEY_MENU = 18,  // Alt.
  VKEY_PAUSE = 19,
  VKEY_CAPITAL = 20,
  VKEY_ESCAPE = 27,
  VKEY_SPACE = 32,
  VKEY_PRIOR = 33,
  VKEY_NEXT = 34,
  VKEY_END = 35,
  VKEY_HOME = 36,
  VKEY_LEFT = 37,
  VKEY_UP = 38,
  VKEY_RIGHT = 39,
  VKEY_DOWN = 40,
  VKEY_SNAPSHOT = 44,
  VKEY_INSERT = 45,
  VKEY_DELETE = 46,
  VKEY_0 = '0',
  VKEY_A = 'A',
  VKEY_COMMAND = 91,
  VKEY_APPS = 93,
  VKEY_F1 = 112,
  VKEY_F24 = 135,
  VKEY_NUMLOCK = 144,
  VKEY_SCROLL = 145,
  VKEY_VOLUME_MUTE = 173,
  VKEY_VOLUME_DOWN = 174,
  VKEY_VOLUME_UP = 175,
  VKEY_MEDIA_NEXT_TRACK = 176,
  VKEY_MEDIA_PREV_TRACK = 177,
  VKEY_MEDIA_STOP = 178,
  VKEY_MEDIA_PLAY_PAUSE = 179,
  VKEY_OEM_1 = 186,
  VKEY_OEM_PLUS = 187,
  VKEY_OEM_COMMA = 188,
  VKEY_OEM_MINUS = 189,
  VKEY_OEM_PERIOD = 190,
  VKEY_OEM_2 = 191,
  VKEY_OEM_3 = 192,
  VKEY_OEM_4 = 219,
  VKEY_OEM_5 = 220,
  VKEY_OEM_6 = 221,
  VKEY_OEM_7 = 222,
  VKEY_ALTGR = 225,
};

// A key, and whether Shift must be held with it.
struct KeyStroke {
  KeyboardCode code = VKEY_UNKNOWN;
  bool shifted = false;

  bool operator==(const KeyStroke&) const = default;
};

// How a US keyboard types `character`. Letters of either case count as unshifted.
KeyStroke KeyboardCodeFromCharCode(char character);

}  // namespace ui
