#include "platform/ui/screen.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

struct TwoDisplays : Screen {
  void AddObserver(DisplayObserver*) override {}
  void RemoveObserver(DisplayObserver*) override {}
  gfx::Point GetCursorScreenPoint() const override { return {}; }
  std::vector<Display> GetAllDisplays() const override {
    return {{1, {0, 0, 1000, 800}}, {2, {1000, 0, 500, 400}}};
  }
};

TEST(ScreenTest, FindsTheDisplayThatHoldsMostOrElseIsNearest) {
  const TwoDisplays screen;
  EXPECT_EQ(screen.GetDisplayNearestPoint({999, 0}).id, 1);
  EXPECT_EQ(screen.GetDisplayNearestPoint({1000, 0}).id, 2);
  EXPECT_EQ(screen.GetDisplayNearestPoint({1100, 700}).id, 1);
  EXPECT_EQ(screen.GetDisplayNearestPoint({INT_MAX, INT_MIN}).id, 2);
  EXPECT_EQ(screen.GetDisplayMatching({900, 0, 300, 100}).id, 2);
  EXPECT_EQ(screen.GetDisplayMatching({900, 300, 300, 500}).id, 1);
}

}  // namespace
}  // namespace ui
