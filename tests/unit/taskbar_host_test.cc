#include "ostrel/browser/ui/taskbar_host.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ostrel {
namespace {

using Button = ui::Taskbar::Button;
using ProgressState = ui::Taskbar::ProgressState;

// A taskbar that has thumbnail buttons, which no Linux desktop has.
struct RecordingTaskbar : ui::Taskbar {
  bool SetProgress(ProgressState state, int percent) override {
    progress = {state, percent};
    return true;
  }
  bool AddButtons(std::span<const Button> added, std::function<void(int)> on_click) override {
    ++times_added;
    click = std::move(on_click);
    return UpdateButtons(added);
  }
  bool UpdateButtons(std::span<const Button> updated) override {
    if (works) buttons.assign(updated.begin(), updated.end());
    return works;
  }
  bool SetOverlayIcon(const gfx::Image&, const std::string&) override { return true; }
  bool SetThumbnailClip(std::optional<gfx::Rect>) override { return true; }
  bool SetThumbnailToolTip(const std::string&) override { return true; }

  bool works = true;
  int times_added = 0;
  std::vector<Button> buttons;
  std::function<void(int)> click;
  std::pair<ProgressState, int> progress;
};

class TaskbarHostTest : public testing::Test {
 protected:
  RecordingTaskbar& taskbar = *new RecordingTaskbar;
  TaskbarHost host{std::unique_ptr<ui::Taskbar>(&taskbar)};
};

TEST_F(TaskbarHostTest, AlwaysSendsSevenPlaces) {
  const std::string tooltip(258, 'a');
  ASSERT_TRUE(host.SetThumbarButtons({{.flags = {"disabled", "nobackground"}}, {tooltip + "😀"}}));
  ASSERT_EQ(taskbar.buttons.size(), 7u);
  EXPECT_EQ(taskbar.buttons[0].flags, Button::kDisabled | Button::kNoBackground);
  EXPECT_EQ(taskbar.buttons[1].tooltip, tooltip);
  EXPECT_EQ(taskbar.buttons[6].id, 40007);
  EXPECT_EQ(taskbar.buttons[6].flags, Button::kHidden);
}

TEST_F(TaskbarHostTest, RefusedButtonsChangeNothing) {
  int clicks = 0;
  ASSERT_TRUE(host.SetThumbarButtons({{.on_click = [&] { ++clicks; }}}));
  EXPECT_FALSE(host.SetThumbarButtons({{}, {.flags = {"enabled"}}}));
  EXPECT_FALSE(host.SetThumbarButtons(std::vector<TaskbarHost::ThumbarButton>(8)));
  taskbar.click(40001);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(host.HandleThumbarButtonEvent(40002));
}

TEST_F(TaskbarHostTest, AddsUntilThatWorksAndAgainAfterRestoring) {
  taskbar.works = false;
  EXPECT_FALSE(host.SetThumbarButtons({{"first"}}));
  taskbar.works = true;
  EXPECT_TRUE(host.SetThumbarButtons({{"second"}}));
  EXPECT_TRUE(host.SetThumbarButtons({{"third"}}));
  EXPECT_EQ(taskbar.times_added, 2);

  taskbar.buttons.clear();
  host.RestoreThumbarButtons();
  EXPECT_EQ(taskbar.times_added, 3);
  EXPECT_EQ(taskbar.buttons.at(0).tooltip, "third");
}

TEST_F(TaskbarHostTest, AClickMayReplaceTheButtons) {
  std::string seen;
  host.SetThumbarButtons({{.on_click = [&, word = std::string(100, 'x')] {
    host.SetThumbarButtons({});
    seen = word;
  }}});
  EXPECT_TRUE(host.HandleThumbarButtonEvent(40001));
  EXPECT_EQ(seen, std::string(100, 'x'));
}

TEST_F(TaskbarHostTest, ProgressOutOfRangeOverridesTheState) {
  using enum ProgressState;
  const std::tuple<double, ProgressState, ProgressState, int> kCases[] = {
      {0.509, kPaused, kPaused, 50}, {1.5, kNone, kIndeterminate, 0}, {-1, kError, kNone, 0},
      {0.5, kNone, kNone, 0},        {NAN, kNormal, kNone, 0},
  };
  for (const auto& [progress, state, shown_state, percent] : kCases) {
    host.SetProgressBar(progress, state);
    EXPECT_EQ(taskbar.progress, std::pair(shown_state, percent)) << progress;
  }
}

}  // namespace
}  // namespace ostrel
