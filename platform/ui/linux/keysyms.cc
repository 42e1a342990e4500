/*
 * Translates a key code into an X keysym in three steps: function keys by arithmetic, named keys
 * by table, the rest by a search through the printable characters.
 */
#include "platform/ui/linux/keysyms.h"

#include <X11/XF86keysym.h>
#include <X11/keysym.h>

#include <utility>

namespace ui {
namespace {

// Keys that type no printable character, so the search below cannot find them.
constexpr std::pair<KeyboardCode, xcb_keysym_t> kNamedKeys[] = {
    {VKEY_BACK, XK_BackSpace},
    {VKEY_TAB, XK_Tab},
    {VKEY_RETURN, XK_Return},
    {VKEY_PAUSE, XK_Pause},
    {VKEY_CAPITAL, XK_Caps_Lock},
    {VKEY_ESCAPE, XK_Escape},
    {VKEY_PRIOR, XK_Prior},
    {VKEY_NEXT, XK_Next},
    {VKEY_END, XK_End},
    {VKEY_HOME, XK_Home},
    {VKEY_LEFT, XK_Left},
    {VKEY_UP, XK_Up},
    {VKEY_RIGHT, XK_Right},
    {VKEY_DOWN, XK_Down},
    {VKEY_SNAPSHOT, XK_Print},
    {VKEY_INSERT, XK_Insert},
    {VKEY_DELETE, XK_Delete},
    {VKEY_APPS, XK_Menu},
    {VKEY_NUMLOCK, XK_Num_Lock},
    {VKEY_SCROLL, XK_Scroll_Lock},
    {VKEY_VOLUME_MUTE, XF86XK_AudioMute},
    {VKEY_VOLUME_DOWN, XF86XK_AudioLowerVolume},
    {VKEY_VOLUME_UP, XF86XK_AudioRaiseVolume},
    {VKEY_MEDIA_NEXT_TRACK, XF86XK_AudioNext},
    {VKEY_MEDIA_PREV_TRACK, XF86XK_AudioPrev},
    {VKEY_MEDIA_STOP, XF86XK_AudioStop},
    {VKEY_MEDIA_PLAY_PAUSE, XF86XK_AudioPlay},
};

}  // namespace

xcb_keysym_t ToKeysym(KeyboardCode code) {
  // Both ranges run without gaps, so an offset is enough: VKEY_F5 gives XK_F1 + 4, which is XK_F5.
  if (code >= VKEY_F1 && code <= VKEY_F24) return XK_F1 + (code - VKEY_F1);
  for (const auto& [named_code, keysym] : kNamedKeys) {
    if (code == named_code) return keysym;
  }
  // Printable Latin-1 characters are their own symbols, and letters are named in lower case.
  for (char character = ' '; character <= '~'; ++character) {
    // The first match wins, and capitals come before small letters. If 'A' matches, 65 - 65 + 97
    // gives 97, the symbol of 'a'.
    if (KeyboardCodeFromCharCode(character) == KeyStroke{code}) {
      return character >= 'A' && character <= 'Z' ? character - 'A' + 'a' : character;
    }
  }
  // Callers must check for this: the global shortcuts refuse such a key.
  return XCB_NO_SYMBOL;
}

}  // namespace ui
