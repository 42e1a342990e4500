#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "chromium_src/chrome/browser/printing/print_preview_message_handler.h"
#include "platform/content/qt/page/page_jobs.h"

namespace {

// Records what each job does, and holds on to its `finished`.
class PageJobsTest : public testing::Test {
 protected:
  void Add(std::string name) {
    jobs_.Add(
        [this, name](std::function<void()> finished) {
          log_.push_back("start " + name);
          finished_.push_back(std::move(finished));
        },
        [this, name] { log_.push_back("cancel " + name); });
  }

  content::PageJobs jobs_;
  std::vector<std::string> log_;
  std::vector<std::function<void()>> finished_;
};

TEST_F(PageJobsTest, RunsOneJobAtATime) {
  Add("print");
  Add("save");
  Add("print again");
  EXPECT_EQ(log_, (std::vector<std::string>{"start print"}));
  EXPECT_EQ(jobs_.waiting(), 2u);

  finished_[0]();
  finished_[0]();  // Twice is once.
  EXPECT_EQ(log_, (std::vector<std::string>{"start print", "start save"}));
  finished_[1]();
  finished_[2]();
  EXPECT_FALSE(jobs_.IsRunning());
  Add("last");
  EXPECT_EQ(log_.back(), "start last");
}

TEST_F(PageJobsTest, CancelsTheRunningJobAndTheWaitingOnes) {
  Add("print");
  Add("save");
  jobs_.CancelAll();
  EXPECT_EQ(log_, (std::vector<std::string>{"start print", "cancel print", "cancel save"}));

  // What the engine answers afterwards starts nothing, and new jobs still run.
  finished_[0]();
  EXPECT_FALSE(jobs_.IsRunning());
  Add("next");
  EXPECT_EQ(log_.back(), "start next");
}

TEST(PrintPreviewSettingsTest, ReadsWhatThePrintAsksFor) {
  const content::PdfSettings pdf = PrintPreviewMessageHandler::ReadSettings({
      {"landscape", true},
      {"marginsType", 1},
      {"mediaSize", {{"width_microns", 215900}, {"height_microns", 279400}}},
      {"pageRange",
       {{{"from", 2}, {"to", 3}}, {{"from", 0}, {"to", 1}}, {{"from", 5}, {"to", 4}}, "x"}},
  });
  EXPECT_TRUE(pdf.landscape);
  EXPECT_EQ(pdf.page_size_microns.width, 215900);
  EXPECT_EQ(pdf.page_size_microns.height, 279400);
  EXPECT_EQ(pdf.margins_microns[0], 0);
  EXPECT_EQ(pdf.page_ranges, (std::vector<std::pair<int, int>>{{2, 3}}));

  // Wrong kinds, and sizes of no paper, keep the defaults.
  const content::PdfSettings defaults = PrintPreviewMessageHandler::ReadSettings(
      {{"landscape", "yes"},
       {"mediaSize", {{"width_microns", -1}, {"height_microns", 2'000'000'000}}},
       {"pageRange", 7}});
  EXPECT_FALSE(defaults.landscape);
  EXPECT_EQ(defaults.page_size_microns.width, 210000);
  EXPECT_EQ(defaults.margins_microns[0], 10000);
  EXPECT_TRUE(defaults.page_ranges.empty());
}

}  // namespace
