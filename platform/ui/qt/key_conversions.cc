/*
 * Translates keys, modifiers and shortcuts between Qt and the platform's own codes. ToKeyEvent
 * turns a Qt key event into a KeyEvent, from which Accelerator::From keeps the key and the
 * modifiers that matter to a shortcut. GetShortcutText goes the other way, back to a Qt key, to
 * let Qt write the shortcut's text. Both directions share kNamedKeys and kModifierKeys, so an
 * entry added there takes effect in both.
 */
#include "platform/ui/qt/key_conversions.h"

#include <QKeySequence>
#include <chrono>
#include <string_view>

#include "platform/ui/accelerator.h"

namespace ui {
namespace {

// The keys that type no character. The first entry for a code names it in menus.
constexpr std::pair<Qt::Key, KeyboardCode> kNamedKeys[] = {
    {Qt::Key_Backspace, VKEY_BACK},
    {Qt::Key_Tab, VKEY_TAB},
    {Qt::Key_Backtab, VKEY_TAB},
    {Qt::Key_Enter, VKEY_RETURN},
    {Qt::Key_Return, VKEY_RETURN},
    {Qt::Key_Shift, VKEY_SHIFT},
    {Qt::Key_Control, VKEY_CONTROL},
    {Qt::Key_Alt, VKEY_MENU},
    {Qt::Key_AltGr, VKEY_ALTGR},
    {Qt::Key_Meta, VKEY_COMMAND},
    {Qt::Key_Super_L, VKEY_COMMAND},
    {Qt::Key_Super_R, VKEY_COMMAND},
    {Qt::Key_Menu, VKEY_APPS},
    {Qt::Key_Pause, VKEY_PAUSE},
    {Qt::Key_CapsLock, VKEY_CAPITAL},
    {Qt::Key_NumLock, VKEY_NUMLOCK},
    {Qt::Key_ScrollLock, VKEY_SCROLL},
    {Qt::Key_Escape, VKEY_ESCAPE},
    {Qt::Key_PageUp, VKEY_PRIOR},
    {Qt::Key_PageDown, VKEY_NEXT},
    {Qt::Key_End, VKEY_END},
    {Qt::Key_Home, VKEY_HOME},
    {Qt::Key_Left, VKEY_LEFT},
    {Qt::Key_Up, VKEY_UP},
    {Qt::Key_Right, VKEY_RIGHT},
    {Qt::Key_Down, VKEY_DOWN},
    {Qt::Key_Print, VKEY_SNAPSHOT},
    {Qt::Key_Insert, VKEY_INSERT},
    {Qt::Key_Delete, VKEY_DELETE},
    {Qt::Key_VolumeMute, VKEY_VOLUME_MUTE},
    {Qt::Key_VolumeDown, VKEY_VOLUME_DOWN},
    {Qt::Key_VolumeUp, VKEY_VOLUME_UP},
    {Qt::Key_MediaNext, VKEY_MEDIA_NEXT_TRACK},
    {Qt::Key_MediaPrevious, VKEY_MEDIA_PREV_TRACK},
    {Qt::Key_MediaStop, VKEY_MEDIA_STOP},
    {Qt::Key_MediaTogglePlayPause, VKEY_MEDIA_PLAY_PAUSE},
    {Qt::Key_MediaPlay, VKEY_MEDIA_PLAY_PAUSE},
};

// Ties together the three notations of one modifier: Qt's, the one in input events and the one in
// event flags.
constexpr struct {
  Qt::KeyboardModifier qt;
  InputEvent::Modifier modifier;
  EventFlags flag;
} kModifierKeys[] = {
    {Qt::ShiftModifier, InputEvent::kShiftKey, EF_SHIFT_DOWN},
    {Qt::ControlModifier, InputEvent::kControlKey, EF_CONTROL_DOWN},
    {Qt::AltModifier, InputEvent::kAltKey, EF_ALT_DOWN},
    {Qt::MetaModifier, InputEvent::kMetaKey, EF_COMMAND_DOWN},
};

// What the key at an X key code types on a US keyboard.
char UsCharacterAt(unsigned scan_code) {
  constexpr std::pair<unsigned, std::string_view> kRows[] = {
      {10, "1234567890-="}, {24, "QWERTYUIOP[]"}, {38, "ASDFGHJKL;'`"}, {51, "\\ZXCVBNM,./"}};
  for (const auto& [first, keys] : kRows) {
    // The subtraction is unsigned, so a code before the row wraps to a huge number and fails the
    // test as well. Code 52 is past the end of the first three rows and, as 52 - 51 = 1, gives "Z"
    // in the last.
    if (scan_code - first < keys.size()) return keys[scan_code - first];
  }
  return 0;
}

KeyboardCode ToKeyboardCode(const QKeyEvent& event) {
  const int key = event.key();
  // Both sets of codes number the function keys in sequence, so F5 is the first code plus 4.
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return KeyboardCode(VKEY_F1 + key - Qt::Key_F1);
  for (const auto& [qt_key, code] : kNamedKeys) {
    if (key == qt_key) return code;
  }
  // Going by position keeps shortcuts working under layouts that have no Latin letters.
  const bool is_ascii = key < 0x80;
  // A Cyrillic letter has a Qt key above 0x80, so its place decides: scan code 38 counts as "A". A
  // place outside the rows passes 0.
  return KeyboardCodeFromCharCode(is_ascii ? key : UsCharacterAt(event.nativeScanCode())).code;
}

// The reverse of ToKeyboardCode. Where several Qt keys share a code the first entry wins, so
// VKEY_RETURN becomes Key_Enter and VKEY_TAB becomes Key_Tab.
int ToQtKey(KeyboardCode code) {
  if (code >= VKEY_F1 && code <= VKEY_F24) return int{Qt::Key_F1} + code - VKEY_F1;
  for (const auto& [qt_key, named_code] : kNamedKeys) {
    if (code == named_code) return qt_key;
  }
  // There is no reverse table for characters, so this tries the printable ASCII ones in order
  // until one yields the code.
  for (char character = ' '; character <= '~'; ++character) {
    if (KeyboardCodeFromCharCode(character) == KeyStroke{code}) return character;
  }
  return Qt::Key_unknown;
}

}  // namespace

// Seconds since the Unix epoch, with a fraction. It follows the system clock and so can jump when
// that is set.
double EventTimeForNow() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

KeyEvent ToKeyEvent(const QKeyEvent& event) {
  KeyEvent result;
  const bool released = event.type() == QEvent::KeyRelease;
  // Any event other than a release counts as a press.
  result.type = released ? InputEvent::Type::kKeyUp : InputEvent::Type::kRawKeyDown;
  result.time_stamp = EventTimeForNow();
  result.key_code = ToKeyboardCode(event);
  result.text = result.unmodified_text = event.text().toStdString();
  for (const auto& key : kModifierKeys) {
    if (event.modifiers() & key.qt) result.modifiers |= key.modifier;
  }
  if (event.modifiers() & Qt::KeypadModifier) result.modifiers |= InputEvent::kIsKeyPad;
  if (event.isAutoRepeat()) result.modifiers |= InputEvent::kIsAutoRepeat;
  // True whenever Alt is held, alone or with other modifiers.
  result.is_system_key = result.modifiers & InputEvent::kAltKey;
  return result;
}

int ToEventFlags(Qt::KeyboardModifiers modifiers) {
  int flags = EF_NONE;
  for (const auto& key : kModifierKeys) {
    if (modifiers & key.qt) flags |= key.flag;
  }
  return flags;
}

// Only the modifiers in kModifierKeys are carried over. The keypad and auto-repeat marks are
// dropped, so a repeated key press gives the same accelerator as the first.
Accelerator Accelerator::From(const KeyEvent& event) {
  Accelerator accelerator{event.key_code};
  for (const auto& key : kModifierKeys) {
    if (event.modifiers & key.modifier) accelerator.modifiers |= key.flag;
  }
  return accelerator;
}

std::string Accelerator::GetShortcutText() const {
  // Qt packs a key and its modifiers into one integer: VKEY_RETURN with EF_SHIFT_DOWN becomes
  // Key_Enter combined with ShiftModifier, "Shift+Enter" in English.
  int combination = ToQtKey(key_code);
  for (const auto& key : kModifierKeys) {
    if (modifiers & key.flag) combination |= key.qt;
  }
  return QKeySequence(combination).toString(QKeySequence::NativeText).toStdString();
}

}  // namespace ui
