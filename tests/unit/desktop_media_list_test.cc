/*
 * Checks how a stored list of capture sources is brought in line with a fresh one, and what its
 * observer is told on the way. The cases are short texts: one Describe turns them into input for
 * UpdateSources, the other turns the stored list back, so both sides compare as strings. A last
 * test covers the text form of ids.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chromium_src/chrome/browser/media/webrtc/desktop_media_list_observer.h"
#include "chromium_src/chrome/browser/media/webrtc/desktop_media_list_update.h"

namespace {

using content::DesktopMediaID;

// Keeps the calls as text in the order they came, so one comparison covers kind, indexes and
// order.
struct Recorder final : DesktopMediaListObserver {
  void OnSourceAdded(int index) override { Log("added", index); }
  void OnSourceRemoved(int index) override { Log("removed", index); }
  void OnSourceMoved(int old_index, int new_index) override {
    Log("moved", old_index, std::to_string(new_index));
  }
  void OnSourceNameChanged(int index) override { Log("renamed", index); }
  bool OnRefreshFinished() override { return false; }

  void Log(std::string what, int index, std::string more = "") {
    events.push_back(what + " " + std::to_string(index) + (more.empty() ? "" : " " + more));
  }

  std::vector<std::string> events;
};

// "w3" is window 3, "s1" screen 1; a name follows an "=", else the name is the id.
SourceDescription Describe(const std::string& text) {
  // Without an "=" this is npos, and substr then takes the whole text as the id.
  const size_t equals = text.find('=');
  const std::string id = text.substr(0, equals);
  return {{.type = id[0] == 's' ? DesktopMediaID::Type::kScreen : DesktopMediaID::Type::kWindow,
           .id = std::stoll(id.substr(1))},
          equals == std::string::npos ? id : text.substr(equals + 1)};
}

std::string Describe(const DesktopMediaList::Source& source) {
  const std::string id =
      (source.id.type == DesktopMediaID::Type::kScreen ? "s" : "w") + std::to_string(source.id.id);
  // Leaves out a name equal to the id, as the cases do.
  return source.name == id ? id : id + "=" + source.name;
}

TEST(DesktopMediaListTest, ReportsRemovalsThenAdditionsThenMovesAndNames) {
  // Each index counts in the list as it stands at that moment. Emptying {"s1", "w2"} reports
  // "removed 0" twice, because w2 slides to the front once s1 is gone. From {"w2", "w3"} to {"w4",
  // "w3", "w2"}, adding w4 gives w4, w2, w3, so w3 then moves from 2 to 1.
  const struct {
    std::vector<std::string> before, after, events;
  } kCases[] = {
      {{}, {"s1", "w2"}, {"added 0", "added 1"}},
      {{"s1", "w2", "w3"}, {"w3", "s1"}, {"removed 1", "moved 1 0"}},
      {{"w2", "w3"}, {"w3", "w2=two"}, {"moved 1 0", "renamed 1"}},
      {{"w2"}, {"w3"}, {"removed 0", "added 0"}},
      {{"w2", "w3"}, {"w4", "w3", "w2"}, {"added 0", "moved 2 1"}},
      // A screen and a window may share a number.
      {{"s2"}, {"s2", "w2"}, {"added 1"}},
      {{"s1", "w2"}, {}, {"removed 0", "removed 0"}},
  };
  for (const auto& test : kCases) {
    std::vector<DesktopMediaList::Source> sources;
    // Filling the empty list reports additions too; they go here so that `recorder` holds only
    // what the change caused.
    Recorder ignored;
    std::vector<SourceDescription> before;
    for (const std::string& text : test.before) before.push_back(Describe(text));
    UpdateSources(before, sources, ignored);

    Recorder recorder;
    std::vector<SourceDescription> after;
    for (const std::string& text : test.after) after.push_back(Describe(text));
    UpdateSources(after, sources, recorder);

    std::vector<std::string> listed;
    for (const auto& source : sources) listed.push_back(Describe(source));
    EXPECT_EQ(listed, test.after) << test.after.size();
    EXPECT_EQ(recorder.events, test.events) << test.after.size();
  }
}

TEST(DesktopMediaListTest, WritesIdsAsTheEngineDoes) {
  EXPECT_EQ((DesktopMediaID{.type = DesktopMediaID::Type::kScreen, .id = 354}).ToString(),
            "screen:354:0");
  // The number is written in decimal: 0x600018 is 6 * 1048576 + 24 = 6291480.
  EXPECT_EQ((DesktopMediaID{.type = DesktopMediaID::Type::kWindow, .id = 0x600018}).ToString(),
            "window:6291480:0");
  EXPECT_EQ(DesktopMediaID{}.ToString(), "");
}

}  // namespace
