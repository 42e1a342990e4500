#include <X11/keysym.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <QSocketNotifier>
#include <compare>
#include <initializer_list>
#include <map>
#include <vector>

#include "platform/base/lifetime.h"
#include "platform/base/logging.h"
#include "platform/base/task_runner.h"
#include "platform/ui/global_hot_keys.h"
#include "platform/ui/linux/keysyms.h"
#include "platform/ui/linux/x11.h"

namespace ui {
namespace {

constexpr uint8_t kSentByClient = 0x80;
constexpr uint16_t kModifierBits = 0xff;

// A key held with exactly these modifiers.
struct Combination {
  xcb_keycode_t keycode;
  uint16_t modifiers;

  auto operator<=>(const Combination&) const = default;
};

// Grabs keys on the root window over a connection of its own, so that their presses come to us
// alone. The server holds a grab for one state of the modifiers, Caps Lock and Num Lock included,
// so each combination is grabbed once for every state of those two.
class X11GlobalHotKeys final : public GlobalHotKeys {
 public:
  X11GlobalHotKeys(xcb_connection_t* connection, PressedCallback pressed)
      : connection_(connection),
        root_(xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root),
        keysyms_(xcb_key_symbols_alloc(connection)),
        pressed_(std::move(pressed)),
        notifier_(xcb_get_file_descriptor(connection), QSocketNotifier::Read) {
    QObject::connect(&notifier_, &QSocketNotifier::activated, [this] { ReadEvents(); });
    ReadModifierMap();
    ReadEventsSoon();
  }

  ~X11GlobalHotKeys() override {
    notifier_.setEnabled(false);
    xcb_key_symbols_free(keysyms_);
    // The server lets go of every grab of the connection.
    xcb_disconnect(connection_);
  }

  bool Grab(const Accelerator& accelerator) override {
    const std::vector<Combination> combinations = CombinationsOf(accelerator);
    const bool grabbed = !combinations.empty() && GrabAll(combinations);
    if (grabbed) Hold(accelerator, combinations);
    ReadEventsSoon();
    return grabbed;
  }

  void Ungrab(const Accelerator& accelerator) override {
    const auto found = held_.find(accelerator);
    if (found == held_.end()) return;
    UngrabAll(found->second);
    for (const Combination& combination : found->second) owners_.erase(combination);
    held_.erase(found);
  }

 private:
  // Empty when the keyboard cannot type the accelerator, or another of ours has taken it.
  std::vector<Combination> CombinationsOf(const Accelerator& accelerator) const {
    uint16_t modifiers = 0;
    for (const auto& [flag, mask] : {std::pair{EF_SHIFT_DOWN, uint16_t{XCB_MOD_MASK_SHIFT}},
                                     {EF_CONTROL_DOWN, uint16_t{XCB_MOD_MASK_CONTROL}},
                                     {EF_ALT_DOWN, uint16_t{XCB_MOD_MASK_1}},
                                     {EF_COMMAND_DOWN, super_},
                                     {EF_ALTGR_DOWN, level3_}}) {
      if (!(accelerator.modifiers & flag)) continue;
      // Leaving a modifier out would take the key from every other program.
      if (!mask) return {};
      modifiers |= mask;
    }
    const xcb_keysym_t keysym = ToKeysym(accelerator.key_code);
    if (keysym == XCB_NO_SYMBOL) return {};

    // Only keys that type the symbol unshifted: elsewhere it would take another key.
    std::vector<Combination> combinations;
    const xcb_setup_t* const setup = xcb_get_setup(connection_);
    for (int keycode = setup->min_keycode; keycode <= setup->max_keycode; ++keycode) {
      if (xcb_key_symbols_get_keysym(keysyms_, keycode, 0) != keysym) continue;
      const Combination combination{xcb_keycode_t(keycode), modifiers};
      if (owners_.contains(combination)) return {};
      combinations.push_back(combination);
    }
    return combinations;
  }

  std::vector<uint16_t> LockStates() const {
    const uint16_t caps_lock = XCB_MOD_MASK_LOCK;
    if (!num_lock_) return {0, caps_lock};
    return {0, caps_lock, num_lock_, uint16_t(num_lock_ | caps_lock)};
  }

  // Another client's grab of any of them is refused, and then none is kept.
  bool GrabAll(const std::vector<Combination>& combinations) {
    std::vector<xcb_void_cookie_t> requests;
    for (const Combination& combination : combinations) {
      for (const uint16_t state : LockStates()) {
        requests.push_back(xcb_grab_key_checked(connection_, /*owner_events=*/false, root_,
                                                combination.modifiers | state, combination.keycode,
                                                XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
      }
    }
    bool refused = false;
    for (const xcb_void_cookie_t request : requests) {
      refused |= bool(x11::Owned<xcb_generic_error_t>(xcb_request_check(connection_, request)));
    }
    // Ungrabbing what another client holds leaves that alone.
    if (refused) UngrabAll(combinations);
    return !refused;
  }

  void UngrabAll(const std::vector<Combination>& combinations) {
    for (const Combination& combination : combinations) {
      for (const uint16_t state : LockStates()) {
        xcb_ungrab_key(connection_, combination.keycode, root_, combination.modifiers | state);
      }
    }
    xcb_flush(connection_);
  }

  void Hold(const Accelerator& accelerator, const std::vector<Combination>& combinations) {
    held_[accelerator] = combinations;
    for (const Combination& combination : combinations) owners_[combination] = accelerator;
  }

  // Finds which of Mod1 to Mod5 the keyboard's Num Lock, Super and AltGr keys set. Where keys of
  // one kind set different ones, the first counts.
  void ReadModifierMap() {
    num_lock_ = super_ = level3_ = 0;
    const x11::Owned<xcb_get_modifier_mapping_reply_t> reply(xcb_get_modifier_mapping_reply(
        connection_, xcb_get_modifier_mapping(connection_), nullptr));
    if (!reply) return;
    const xcb_keycode_t* const keycodes = xcb_get_modifier_mapping_keycodes(reply.get());
    const int per_modifier = reply->keycodes_per_modifier;
    for (int modifier = 0; modifier < 8; ++modifier) {
      for (int index = 0; index < per_modifier; ++index) {
        const xcb_keycode_t keycode = keycodes[modifier * per_modifier + index];
        for (int column = 0; keycode && column < 4; ++column) {
          uint16_t* const found = MaskFor(xcb_key_symbols_get_keysym(keysyms_, keycode, column));
          if (found && !*found) *found = 1 << modifier;
        }
      }
    }
  }

  uint16_t* MaskFor(xcb_keysym_t keysym) {
    switch (keysym) {
      case XK_Num_Lock:
        return &num_lock_;
      case XK_Super_L:
      case XK_Super_R:
        return &super_;
      case XK_ISO_Level3_Shift:
      case XK_Mode_switch:
        return &level3_;
      default:
        return nullptr;
    }
  }

  // Keys move between key codes and modifiers, so everything is grabbed afresh.
  void OnMappingChanged(xcb_mapping_notify_event_t& event) {
    if (event.request == XCB_MAPPING_POINTER) return;
    xcb_refresh_keyboard_mapping(keysyms_, &event);
    xcb_ungrab_key(connection_, XCB_GRAB_ANY, root_, XCB_MOD_MASK_ANY);
    ReadModifierMap();

    const std::map<Accelerator, std::vector<Combination>> previous = std::move(held_);
    held_.clear();
    owners_.clear();
    for (const auto& [accelerator, combinations] : previous) {
      const std::vector<Combination> now = CombinationsOf(accelerator);
      if (!now.empty() && GrabAll(now)) {
        Hold(accelerator, now);
      } else {
        // Kept, so that a later change of the keyboard can bring it back.
        held_[accelerator];
        LOG(WARNING) << "The new keyboard layout lost the global shortcut "
                     << accelerator.GetShortcutText();
      }
    }
    xcb_flush(connection_);
  }

  // Replies that we waited for may have brought events, which the socket no longer tells of.
  void ReadEventsSoon() {
    base::UiThread().PostTask(lifetime_.Guard([this] { ReadEvents(); }));
  }

  void ReadEvents() {
    while (const x11::Owned<xcb_generic_event_t> event{xcb_poll_for_event(connection_)}) {
      switch (event->response_type & ~kSentByClient) {
        case XCB_KEY_PRESS:
          Report(reinterpret_cast<const xcb_key_press_event_t&>(*event));
          break;
        case XCB_MAPPING_NOTIFY:
          OnMappingChanged(reinterpret_cast<xcb_mapping_notify_event_t&>(*event));
          break;
      }
    }
    if (xcb_connection_has_error(connection_)) {
      LOG(ERROR) << "The X server closed the connection of the global shortcuts";
      notifier_.setEnabled(false);
    }
  }

  void Report(const xcb_key_press_event_t& press) {
    uint16_t state = press.state & kModifierBits;
    for (const uint16_t lock : LockStates()) state &= ~lock;
    const auto found = owners_.find({press.detail, state});
    if (found == owners_.end()) return;
    base::UiThread().PostTask(lifetime_.Guard(std::bind_front(pressed_, found->second)));
  }

  xcb_connection_t* const connection_;
  const xcb_window_t root_;
  xcb_key_symbols_t* const keysyms_;
  const PressedCallback pressed_;
  QSocketNotifier notifier_;
  uint16_t num_lock_ = 0;
  uint16_t super_ = 0;
  uint16_t level3_ = 0;
  // Empty for an accelerator that the present keyboard cannot type.
  std::map<Accelerator, std::vector<Combination>> held_;
  std::map<Combination, Accelerator> owners_;
  base::Lifetime lifetime_;
};

}  // namespace

std::unique_ptr<GlobalHotKeys> GlobalHotKeys::Create(PressedCallback pressed) {
  xcb_connection_t* const connection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection)) {
    xcb_disconnect(connection);
    return nullptr;
  }
  return std::make_unique<X11GlobalHotKeys>(connection, std::move(pressed));
}

}  // namespace ui
