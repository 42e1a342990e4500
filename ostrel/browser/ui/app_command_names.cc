/*
 * Finds a command's name by its position in a table: the index is the command's value less one,
 * and a value outside the table gets the fallback.
 */
#include "ostrel/browser/ui/app_command_names.h"

#include <iterator>

namespace ostrel {
namespace {

// In the order of ui::AppCommand.
constexpr std::string_view kNames[] = {
    "browser-backward",
    "browser-forward",
    "browser-refresh",
    "browser-stop",
    "browser-search",
    "browser-favorites",
    "browser-home",
    "volume-mute",
    "volume-down",
    "volume-up",
    "media-nexttrack",
    "media-previoustrack",
    "media-stop",
    "media-play_pause",
    "launch-mail",
    "launch-media-select",
    "launch-app1",
    "launch-app2",
    "bass-down",
    "bass-boost",
    "bass-up",
    "treble-down",
    "treble-up",
    "microphone-volume-mute",
    "microphone-volume-down",
    "microphone-volume-up",
    "help",
    "find",
    "new",
    "open",
    "close",
    "save",
    "print",
    "undo",
    "redo",
    "copy",
    "cut",
    "paste",
    "reply-to-mail",
    "forward-mail",
    "send-mail",
    "spell-check",
    "dictate-or-command-control-toggle",
    "mic-on-off-toggle",
    "correction-list",
    "media-play",
    "media-pause",
    "media-record",
    "media-fast-forward",
    "media-rewind",
    "media-channel-up",
    "media-channel-down",
    "delete",
};
// As the values start at 1, the last one equals the number of names. This catches a missing or
// surplus name, but not two that have changed places.
static_assert(std::ssize(kNames) == static_cast<int>(ui::AppCommand::kDelete));

}  // namespace

std::string_view AppCommandToString(ui::AppCommand command) {
  // Value 8 gives index 7, "volume-mute". Value 0 wraps round to the largest size_t, so the single
  // comparison below rejects it as well as values past the end.
  const size_t index = static_cast<size_t>(command) - 1;
  return index < std::size(kNames) ? kNames[index] : "unknown";
}

}  // namespace ostrel
