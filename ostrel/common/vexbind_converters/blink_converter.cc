/*
 * Builds input events, emulation settings and find options from script objects. The event
 * converters build on each other: ReadInputEvent fills in type, modifiers and time, ReadMouseEvent
 * adds position and button, and the key and wheel converters add their own fields. ReadOptional
 * keeps a struct's default where a property is missing or does not convert, so only a few required
 * properties can make a conversion fail. Names are mostly looked up in the tables below through
 * FindByName.
 */
#include "ostrel/common/vexbind_converters/blink_converter.h"

#include <algorithm>
#include <cmath>

#include "ostrel/common/keyboard_util.h"
#include "ostrel/common/vexbind_converters/gfx_converter.h"
#include "platform/base/strings.h"
#include "vexbind/dictionary.h"

namespace vexbind {
namespace {

using ui::InputEvent;
using AnyValue = v8::Local<v8::Value>;
using Type = InputEvent::Type;
using Button = ui::MouseEvent::Button;
using ScreenPosition = content::DeviceEmulationParams::ScreenPosition;

// Counted in UTF-16 units, not in bytes of the UTF-8 string that it cuts.
constexpr size_t kMaxKeyTextLength = 4;

// "keydown" stands for the raw key press; "char" is an event of its own, which a script sends
// separately.
constexpr std::pair<std::string_view, Type> kTypeNames[] = {
    {"mousedown", Type::kMouseDown},   {"mouseup", Type::kMouseUp},
    {"mousemove", Type::kMouseMove},   {"mouseenter", Type::kMouseEnter},
    {"mouseleave", Type::kMouseLeave}, {"contextmenu", Type::kContextMenu},
    {"mousewheel", Type::kMouseWheel}, {"keydown", Type::kRawKeyDown},
    {"keyup", Type::kKeyUp},           {"char", Type::kChar},
    {"touchstart", Type::kTouchStart}, {"touchmove", Type::kTouchMove},
    {"touchend", Type::kTouchEnd},     {"touchcancel", Type::kTouchCancel}};

// The values are bits that get combined, so aliases such as "ctrl" and "control" may share one.
// "left" and "right" set kIsLeft and kIsRight here; held mouse buttons have the longer names.
constexpr std::pair<std::string_view, int> kModifierNames[] = {
    {"shift", InputEvent::kShiftKey},
    {"control", InputEvent::kControlKey},
    {"ctrl", InputEvent::kControlKey},
    {"alt", InputEvent::kAltKey},
    {"meta", InputEvent::kMetaKey},
    {"command", InputEvent::kMetaKey},
    {"cmd", InputEvent::kMetaKey},
    {"iskeypad", InputEvent::kIsKeyPad},
    {"isautorepeat", InputEvent::kIsAutoRepeat},
    {"leftbuttondown", InputEvent::kLeftButtonDown},
    {"middlebuttondown", InputEvent::kMiddleButtonDown},
    {"rightbuttondown", InputEvent::kRightButtonDown},
    {"capslock", InputEvent::kCapsLockOn},
    {"numlock", InputEvent::kNumLockOn},
    {"left", InputEvent::kIsLeft},
    {"right", InputEvent::kIsRight}};

constexpr std::pair<std::string_view, Button> kButtonNames[] = {
    {"left", Button::kLeft}, {"middle", Button::kMiddle}, {"right", Button::kRight}};

constexpr std::pair<std::string_view, ScreenPosition> kScreenPositionNames[] = {
    {"desktop", ScreenPosition::kDesktop}, {"mobile", ScreenPosition::kMobile}};

// Looks the text form of any value up, in any letter case.
template <typename T, size_t N>
std::optional<T> FindByName(v8::Isolate* isolate, const std::pair<std::string_view, T> (&names)[N],
                            std::optional<AnyValue> value) {
  // A missing property and an unknown name both give nothing, so the caller's value_or covers the
  // two alike. Taking the text of an object can run its toString.
  if (!value) return std::nullopt;
  const v8::String::Utf8Value text(isolate, *value);
  for (const auto& [name, result] : names) {
    if (base::EqualsIgnoringCase(name, std::string_view(*text, text.length()))) return result;
  }
  return std::nullopt;
}

// Leaves `field` as it is unless the property converts.
template <typename T>
void ReadOptional(const Dictionary& object, std::string_view key, T& field) {
  field = object.Get<T>(key).value_or(field);
}

// Rounds down, also below zero: 10.7 becomes 10 and -0.5 becomes -1. Nothing is returned only if
// the property does not convert, which lets callers tell a missing coordinate from 0.
std::optional<int> ReadCoordinate(const Dictionary& object, std::string_view key) {
  const std::optional<double> number = object.Get<double>(key);
  if (!number) return std::nullopt;
  using Limits = std::numeric_limits<int>;
  // Converting a double outside the range of int is undefined, so 1e12 is first clamped to
  // 2147483647. Clamping lets NaN through, hence its own case.
  return std::isnan(*number)
             ? 0
             : std::clamp<double>(std::floor(*number), Limits::min(), Limits::max());
}

// Fails only if there is no type to read. A type with an unknown name still succeeds and leaves
// the event's default type in place.
bool ReadInputEvent(const Dictionary& object, InputEvent& event) {
  const std::optional<AnyValue> type = object.Get<AnyValue>("type");
  if (!type) return false;
  event.type = FindByName(object.isolate(), kTypeNames, type).value_or(event.type);
  std::vector<AnyValue> modifiers;
  ReadOptional(object, "modifiers", modifiers);
  for (const AnyValue name : modifiers) {
    // Unknown names add no bits: ["shift", "foo"] sets just kShiftKey. Modifiers that are not a
    // list count as none.
    event.modifiers |= FindByName(object.isolate(), kModifierNames, name).value_or(0);
  }
  event.time_stamp = ui::EventTimeForNow();
  return true;
}

bool ReadMouseEvent(const Dictionary& object, ui::MouseEvent& event) {
  const std::optional<int> x = ReadCoordinate(object, "x");
  const std::optional<int> y = ReadCoordinate(object, "y");
  // Both coordinates are checked first, so an event without a position is refused before anything
  // is written to it. The screen position is optional and falls back to 0, 0.
  if (!x || !y || !ReadInputEvent(object, event)) return false;
  event.position = {*x, *y};
  event.screen_position = {ReadCoordinate(object, "globalX").value_or(0),
                           ReadCoordinate(object, "globalY").value_or(0)};
  // A missing or unknown button counts as the left one, for moves as well as for clicks.
  event.button = FindByName(object.isolate(), kButtonNames, object.Get<AnyValue>("button"))
                     .value_or(Button::kLeft);
  ReadOptional(object, "movementX", event.movement.x);
  ReadOptional(object, "movementY", event.movement.y);
  ReadOptional(object, "clickCount", event.click_count);
  return true;
}

}  // namespace

// Looks at the type alone and does not promise that the matching converter will succeed: {type:
// "keyDown"} gives kRawKeyDown here, yet converts to no key event for want of a keyCode. A value
// that is no object gives the default type of an InputEvent.
Type GetWebInputEventType(v8::Isolate* isolate, AnyValue value) {
  InputEvent event;
  if (const auto object = ConvertFromV8<Dictionary>(isolate, value)) ReadInputEvent(*object, event);
  return event.type;
}

std::optional<ui::KeyEvent> Converter<ui::KeyEvent>::FromV8(v8::Isolate* isolate, AnyValue value) {
  ui::KeyEvent event;
  const auto object = ConvertFromV8<Dictionary>(isolate, value);
  if (!object || !ReadInputEvent(*object, event)) return std::nullopt;
  const auto key = object->Get<std::string>("keyCode");
  if (!key) return std::nullopt;

  const auto [code, shifted] = ostrel::KeyboardCodeFromStr(*key);
  event.key_code = code;
  // Adds to the modifiers that the script listed, so a key that needs shift gets it even if the
  // script did not name it.
  if (shifted) event.modifiers |= InputEvent::kShiftKey;
  // Must follow the reading of the modifiers, since it is derived from them. Alt alone decides;
  // control or meta has no part in it.
  event.is_system_key = event.modifiers & InputEvent::kAltKey;
  // Only these two types carry text, and "keyup" leaves it empty unless the struct says otherwise.
  // The text is the key's name as the script wrote it, cut to the limit, and not a translation of
  // the key code.
  if (event.type == Type::kRawKeyDown || event.type == Type::kChar) {
    event.text = event.unmodified_text = base::TruncateToUtf16Length(*key, kMaxKeyTextLength);
  }
  ReadOptional(*object, "skipInBrowser", event.skip_in_browser);
  return event;
}

std::optional<ui::MouseEvent> Converter<ui::MouseEvent>::FromV8(v8::Isolate* isolate,
                                                                AnyValue value) {
  ui::MouseEvent event;
  const auto object = ConvertFromV8<Dictionary>(isolate, value);
  if (!object || !ReadMouseEvent(*object, event)) return std::nullopt;
  return event;
}

std::optional<ui::WheelEvent> Converter<ui::WheelEvent>::FromV8(v8::Isolate* isolate,
                                                                AnyValue value) {
  ui::WheelEvent event;
  const auto object = ConvertFromV8<Dictionary>(isolate, value);
  // A wheel event is read as a mouse event first, so x and y are required here too, while all that
  // follows is optional.
  if (!object || !ReadMouseEvent(*object, event)) return std::nullopt;
  ReadOptional(*object, "deltaX", event.delta_x);
  ReadOptional(*object, "deltaY", event.delta_y);
  ReadOptional(*object, "wheelTicksX", event.wheel_ticks_x);
  ReadOptional(*object, "wheelTicksY", event.wheel_ticks_y);
  ReadOptional(*object, "accelerationRatioX", event.acceleration_ratio_x);
  ReadOptional(*object, "accelerationRatioY", event.acceleration_ratio_y);
  ReadOptional(*object, "hasPreciseScrollingDeltas", event.has_precise_scrolling_deltas);
  // True only for an explicit false: an empty optional does not equal false, so a missing
  // canScroll changes nothing. This has to come after the properties above and the modifiers,
  // because it overrides what they set.
  if (object->Get<bool>("canScroll") == false) {
    event.has_precise_scrolling_deltas = false;
    event.modifiers &= ~InputEvent::kControlKey;
  }
  return event;
}

std::optional<content::DeviceEmulationParams> Converter<content::DeviceEmulationParams>::FromV8(
    v8::Isolate* isolate, AnyValue value) {
  const auto object = ConvertFromV8<Dictionary>(isolate, value);
  if (!object) return std::nullopt;

  content::DeviceEmulationParams params;
  if (const auto name = object->Get<v8::Local<v8::String>>("screenPosition")) {
    const auto position = FindByName(isolate, kScreenPositionNames, name);
    // The one property here that can refuse the whole object: a string other than "desktop" or
    // "mobile" fails, whereas the others quietly keep their defaults. Without the property, the
    // default position stays.
    if (!position) return std::nullopt;
    params.screen_position = *position;
  }
  ReadOptional(*object, "screenSize", params.screen_size);
  ReadOptional(*object, "viewPosition", params.view_position);
  ReadOptional(*object, "deviceScaleFactor", params.device_scale_factor);
  ReadOptional(*object, "viewSize", params.view_size);
  ReadOptional(*object, "fitToView", params.fit_to_view);
  ReadOptional(*object, "scale", params.scale);
  // The two halves are independent, so {offset: {x: 5}} sets offset_x and leaves offset_y at its
  // default.
  if (const auto offset = object->Get<Dictionary>("offset")) {
    ReadOptional(*offset, "x", params.offset_x);
    ReadOptional(*offset, "y", params.offset_y);
  }
  return params;
}

std::optional<content::FindOptions> Converter<content::FindOptions>::FromV8(v8::Isolate* isolate,
                                                                            AnyValue value) {
  const auto object = ConvertFromV8<Dictionary>(isolate, value);
  if (!object) return std::nullopt;

  // Every option may be left out: an empty object gives the defaults, and only a value that is no
  // object fails.
  content::FindOptions options;
  ReadOptional(*object, "forward", options.forward);
  ReadOptional(*object, "matchCase", options.match_case);
  ReadOptional(*object, "findNext", options.find_next);
  ReadOptional(*object, "wordStart", options.word_start);
  ReadOptional(*object, "medialCapitalAsWordStart", options.medial_capital_as_word_start);
  return options;
}

std::optional<content::StopFindAction> Converter<content::StopFindAction>::FromV8(
    v8::Isolate* isolate, AnyValue value) {
  // An empty optional equals none of the names, so a failed conversion ends in nothing as well.
  // Unlike the lookups through FindByName, this comparison heeds letter case.
  const auto name = ConvertFromV8<std::string>(isolate, value);
  if (name == "clearSelection") return content::StopFindAction::kClearSelection;
  if (name == "keepSelection") return content::StopFindAction::kKeepSelection;
  if (name == "activateSelection") return content::StopFindAction::kActivateSelection;
  return std::nullopt;
}

}  // namespace vexbind
