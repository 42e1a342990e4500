#include <gtest/gtest.h>

#include "ostrel/browser/ui/accelerator_util.h"
#include "ostrel/common/color_util.h"
#include "ostrel/common/mouse_util.h"
#include "ostrel/common/vexbind_converters/blink_converter.h"
#include "script_test.h"

namespace ostrel {
namespace {

using ui::InputEvent;

TEST(ColorTest, ReadsFourFormsAndMakesTheRestWhite) {
  const std::pair<const char*, uint32_t> cases[] = {
      {"#f00", 0xFFFF0000},      {"#8f00", 0x88FF0000},     {"#00Ff00", 0xFF00FF00},
      {"#80ff0000", 0x80FF0000}, {"red", 0xFFFFFFFF},       {"#12345", 0xFFFFFFFF},
      {"#gg0000", 0xFFFFFFFF},   {"#-1234567", 0xFFFFFFFF}, {"#12", 0xFFFFFFFF},
      {"", 0xFFFFFFFF}};
  for (const auto& [text, color] : cases) EXPECT_EQ(ParseHexColor(text), color) << text;
}

TEST(CursorTest, NamesTheEnginesTypes) {
  const std::pair<int, const char*> cases[] = {
      {-1, "default"}, {2, "pointer"}, {29, "move"}, {43, "custom"}, {44, "default"}};
  for (const auto& [type, name] : cases) EXPECT_EQ(CursorTypeToString(type), name);
}

TEST(AcceleratorTest, ParsesShortcuts) {
  const std::tuple<const char*, int, int> cases[] = {
      {"CmdOrCtrl+Shift+Z", 'Z', 6}, {"Ctrl+Plus", 187, 6},   {"Ctrl+=", 187, 4},
      {"Ctrl+A+b", 'B', 4},          {"Ctrl+Foo+A+", 'A', 4}, {" Super + ! ", '1', 18},
      {"Option+f13", 124, 8},        {"AltGr+A", 'A', 32},    {"\"", 222, 2},
      {"MediaPlayPause", 179, 0}};
  for (const auto& [text, key, modifiers] : cases) {
    EXPECT_EQ(accelerator_util::StringToAccelerator(text),
              (ui::Accelerator{ui::KeyboardCode(key), modifiers}))
        << text;
  }
  for (const char* text : {"", "+", "Ctrl+Shift", "Alt+F25", "Ctrl+A+Foo", "ü+A"}) {
    EXPECT_FALSE(accelerator_util::StringToAccelerator(text)) << text;
  }
}

class InputConverterTest : public ScriptTest {
 protected:
  v8::Local<v8::Value> Evaluate(const std::string& expression) {
    Run("value = " + expression);
    return vexbind::TryGet(isolate(), environment_.context()->Global(),
                           vexbind::StringToV8(isolate(), "value"));
  }

  template <typename T>
  std::optional<T> Convert(const std::string& expression) {
    const v8::HandleScope handles(isolate());
    return vexbind::ConvertFromV8<T>(isolate(), Evaluate(expression));
  }
};

TEST_F(InputConverterTest, TellsTheTypeOfAnEvent) {
  const v8::HandleScope handles(isolate());
  EXPECT_EQ(vexbind::GetWebInputEventType(isolate(), Evaluate("{type: 'MouseWheel'}")),
            InputEvent::Type::kMouseWheel);
  for (const char* source : {"{type: 'bogus'}", "{type: Symbol()}", "{}", "'char'"}) {
    EXPECT_EQ(vexbind::GetWebInputEventType(isolate(), Evaluate(source)),
              InputEvent::Type::kUndefined);
  }
}

TEST_F(InputConverterTest, ReadsKeys) {
  const auto down = Convert<ui::KeyEvent>("{type: 'KeyDown', keyCode: '?'}").value();
  EXPECT_EQ(std::tuple(down.type, down.key_code, down.modifiers, down.text),
            std::tuple(InputEvent::Type::kRawKeyDown, 191, InputEvent::kShiftKey, "?"));

  const auto up =
      Convert<ui::KeyEvent>("{type: 'keyUp', keyCode: 'Tab', modifiers: ['Alt', 7]}").value();
  EXPECT_EQ(std::tuple(up.modifiers, up.is_system_key, up.text),
            std::tuple(InputEvent::kAltKey, true, ""));

  EXPECT_EQ(Convert<ui::KeyEvent>("{type: 'char', keyCode: 'é😀a😀'}").value().text, "é😀a");
  EXPECT_FALSE(Convert<ui::KeyEvent>("{type: 'keyDown'}"));
  EXPECT_FALSE(Convert<ui::KeyEvent>("{keyCode: 'a'}"));
}

TEST_F(InputConverterTest, ReadsMouseAndWheel) {
  const auto mouse =
      Convert<ui::MouseEvent>(
          "{type: 'mouseDown', x: 10.7, y: -0.5, globalX: 1e20, globalY: NaN, button: 'RIGHT'}")
          .value();
  EXPECT_EQ(mouse.position, (gfx::Point{10, -1}));
  EXPECT_EQ(mouse.screen_position, (gfx::Point{INT_MAX, 0}));
  EXPECT_EQ(mouse.button, ui::MouseEvent::Button::kRight);
  EXPECT_FALSE(Convert<ui::MouseEvent>("{type: 'mouseDown', x: 1}"));

  const auto wheel = Convert<ui::WheelEvent>(R"({type: 'mouseWheel', x: 0, y: 0, deltaY: 2.5,
      modifiers: ['control', 'shift'], hasPreciseScrollingDeltas: true, canScroll: false})")
                         .value();
  EXPECT_EQ(std::tuple(wheel.delta_y, wheel.modifiers, wheel.has_precise_scrolling_deltas),
            std::tuple(2.5f, InputEvent::kShiftKey, false));
}

TEST_F(InputConverterTest, ReadsPageOptions) {
  using content::DeviceEmulationParams;
  const auto device =
      Convert<DeviceEmulationParams>(
          "{screenPosition: 'Mobile', screenSize: {width: 3, height: 4}, viewSize: {width: 3}}")
          .value();
  EXPECT_EQ(device.screen_position, DeviceEmulationParams::ScreenPosition::kMobile);
  EXPECT_EQ(std::tuple(device.screen_size, device.view_size, device.scale),
            std::tuple(gfx::Size{3, 4}, gfx::Size(), 1.0f));
  EXPECT_FALSE(Convert<DeviceEmulationParams>("{screenPosition: 'Tablet'}"));

  const auto find = Convert<content::FindOptions>("{matchCase: true, forward: 0}").value();
  EXPECT_TRUE(find.match_case && find.forward);
  EXPECT_EQ(Convert<content::StopFindAction>("'keepSelection'"),
            content::StopFindAction::kKeepSelection);
  EXPECT_FALSE(Convert<content::StopFindAction>("'keepselection'"));
}

}  // namespace
}  // namespace ostrel
