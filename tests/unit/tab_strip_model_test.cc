#include "chromium_src/chrome/browser/ui/tabs/tab_strip_model.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace {

// The strip never looks into a page, so distinct addresses stand in for pages.
class TabStripModelTest : public testing::Test, public TabStripModelObserver {
 protected:
  TabStripModelTest() { model_.AddObserver(this); }
  ~TabStripModelTest() override { model_.RemoveObserver(this); }

  content::WebContents& page(int number) {
    return *reinterpret_cast<content::WebContents*>(&slots_[number]);
  }
  // The pages in the strip's order, by number.
  std::vector<int> order() const {
    std::vector<int> numbers;
    for (int index = 0; index < model_.count(); ++index)
      numbers.push_back(NumberOf(model_.GetWebContentsAt(index)));
    return numbers;
  }
  int NumberOf(const content::WebContents* contents) const {
    return contents ? static_cast<int>(reinterpret_cast<const std::max_align_t*>(contents) -
                                       slots_.data())
                    : -1;
  }

  void ActiveTabChanged(content::WebContents* old_contents, content::WebContents* new_contents,
                        int index, bool user_gesture) override {
    events_.push_back("active " + std::to_string(NumberOf(old_contents)) + ">" +
                      std::to_string(NumberOf(new_contents)));
  }
  void TabDetachedAt(content::WebContents& contents, int index) override {
    events_.push_back("detached " + std::to_string(NumberOf(&contents)));
  }
  void TabPinnedStateChanged(TabStripModel& model, content::WebContents& contents,
                             int index) override {
    events_.push_back("pinned " + std::to_string(NumberOf(&contents)) + " at " +
                      std::to_string(index));
  }

  std::array<std::max_align_t, 8> slots_{};
  TabStripModel model_;
  std::vector<std::string> events_;
};

TEST_F(TabStripModelTest, KeepsPinnedTabsFirstAndTheActiveTabActive) {
  for (int number : {0, 1, 2, 3}) model_.AppendWebContents(page(number), number == 2);
  model_.AppendWebContents(page(1), true);
  EXPECT_EQ(order(), (std::vector{0, 1, 2, 3}));
  EXPECT_EQ(NumberOf(model_.GetActiveWebContents()), 2);

  // By index: pinning moves page 3 to the front, then page 2 after it.
  EXPECT_EQ(model_.SetTabPinned(3, true), 0);
  EXPECT_EQ(model_.SetTabPinned(3, true), 1);
  EXPECT_EQ(model_.SetTabPinned(1, true), 1);
  EXPECT_EQ(order(), (std::vector{3, 2, 0, 1}));
  EXPECT_EQ(model_.active_index(), 1);
  EXPECT_EQ(model_.SetTabPinned(0, false), 1);
  EXPECT_EQ(order(), (std::vector{2, 3, 0, 1}));
  EXPECT_EQ(NumberOf(model_.GetActiveWebContents()), 2);
  EXPECT_EQ(events_, (std::vector<std::string>{"active -1>0", "active 0>2", "pinned 3 at 0",
                                               "pinned 2 at 1", "pinned 3 at 1"}));
}

TEST_F(TabStripModelTest, ANeighbourTakesOverFromTheActiveTabThatLeaves) {
  for (int number : {0, 1, 2}) model_.AppendWebContents(page(number), true);
  events_.clear();
  EXPECT_EQ(model_.DetachWebContentsAt(2), &page(2));
  EXPECT_EQ(model_.DetachWebContentsAt(5), nullptr);
  model_.ActivateTabAt(0, true);
  EXPECT_EQ(model_.DetachWebContentsAt(0), &page(0));
  EXPECT_EQ(model_.ReplaceWebContentsAt(0, page(4)), &page(1));
  EXPECT_EQ(model_.ReplaceWebContentsAt(0, page(4)), nullptr);  // It is in the strip.
  EXPECT_EQ(model_.DetachWebContentsAt(0), &page(4));
  EXPECT_EQ(events_,
            (std::vector<std::string>{"detached 2", "active 2>1", "active 1>0", "detached 0",
                                      "active 0>1", "active 1>4", "detached 4", "active 4>-1"}));
  EXPECT_EQ(model_.active_index(), TabStripModel::kNoTab);
}

}  // namespace
