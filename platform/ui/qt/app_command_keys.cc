#include "platform/ui/qt/app_command_keys.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace ui {
namespace {

using enum AppCommand;

// Most keyboards have one key for playing and pausing, which X11 calls "play".
constexpr std::pair<Qt::Key, AppCommand> kKeyCommands[] = {
    {Qt::Key_Back, kBrowserBackward},
    {Qt::Key_Forward, kBrowserForward},
    {Qt::Key_Refresh, kBrowserRefresh},
    {Qt::Key_Reload, kBrowserRefresh},
    {Qt::Key_Stop, kBrowserStop},
    {Qt::Key_Search, kBrowserSearch},
    {Qt::Key_Favorites, kBrowserFavorites},
    {Qt::Key_HomePage, kBrowserHome},
    {Qt::Key_VolumeMute, kVolumeMute},
    {Qt::Key_VolumeDown, kVolumeDown},
    {Qt::Key_VolumeUp, kVolumeUp},
    {Qt::Key_MediaNext, kMediaNextTrack},
    {Qt::Key_MediaPrevious, kMediaPreviousTrack},
    {Qt::Key_MediaStop, kMediaStop},
    {Qt::Key_MediaPlay, kMediaPlayPause},
    {Qt::Key_MediaTogglePlayPause, kMediaPlayPause},
    {Qt::Key_LaunchMail, kLaunchMail},
    {Qt::Key_LaunchMedia, kLaunchMediaSelect},
    {Qt::Key_Launch0, kLaunchApp1},
    {Qt::Key_Launch1, kLaunchApp2},
    {Qt::Key_BassBoost, kBassBoost},
    {Qt::Key_MicMute, kMicrophoneVolumeMute},
    {Qt::Key_Help, kHelp},
    {Qt::Key_Find, kFind},
    {Qt::Key_New, kNew},
    {Qt::Key_Open, kOpen},
    {Qt::Key_Close, kClose},
    {Qt::Key_Save, kSave},
    {Qt::Key_Undo, kUndo},
    {Qt::Key_Redo, kRedo},
    {Qt::Key_Copy, kCopy},
    {Qt::Key_Cut, kCut},
    {Qt::Key_Paste, kPaste},
    {Qt::Key_Reply, kReplyToMail},
    {Qt::Key_MailForward, kForwardMail},
    {Qt::Key_Send, kSendMail},
    {Qt::Key_Spell, kSpellCheck},
    {Qt::Key_MediaPause, kMediaPause},
    {Qt::Key_MediaRecord, kMediaRecord},
    {Qt::Key_AudioForward, kMediaFastForward},
    {Qt::Key_AudioRewind, kMediaRewind},
};

// The X11 keysyms of keys that Qt has no name for. The header that defines them makes most of
// its names unusable once included.
constexpr uint32_t kXF86Calculator = 0x1008FF1D;
constexpr uint32_t kXF86ChannelUp = 0x10081192;
constexpr uint32_t kXF86ChannelDown = 0x10081193;
constexpr uint32_t kXF86Dictate = 0x1008124A;

constexpr std::pair<uint32_t, AppCommand> kKeysymCommands[] = {
    {kXF86Calculator, kLaunchApp2},
    {kXF86ChannelUp, kMediaChannelUp},
    {kXF86ChannelDown, kMediaChannelDown},
    {kXF86Dictate, kDictateOrCommandControlToggle},
};

std::optional<AppCommand> CommandOfKey(const QKeyEvent& event) {
  for (const auto& [key, command] : kKeyCommands) {
    if (key == event.key()) return command;
  }
  if (event.key() != 0 && event.key() != Qt::Key_unknown) return std::nullopt;
  for (const auto& [keysym, command] : kKeysymCommands) {
    if (keysym == event.nativeVirtualKey()) return command;
  }
  return std::nullopt;
}

}  // namespace

std::optional<AppCommand> AppCommandOf(const QEvent& event) {
  if (event.type() == QEvent::MouseButtonPress) {
    const Qt::MouseButton button = static_cast<const QMouseEvent&>(event).button();
    if (button == Qt::BackButton) return kBrowserBackward;
    if (button == Qt::ForwardButton) return kBrowserForward;
  } else if (event.type() == QEvent::KeyPress) {
    return CommandOfKey(static_cast<const QKeyEvent&>(event));
  }
  return std::nullopt;
}

}  // namespace ui
