/*
 * Drives the chooser with adapter states, discovery states and found devices, and checks the
 * events that it sends. The fixture plays both partners: one callback is the application, which
 * records the devices shown and answers as the test has set it up, and the other collects the
 * events. Found devices are merely gathered until an idle discovery state makes the chooser ask,
 * or look again if there are none.
 */
#include "ostrel/browser/bluetooth_chooser.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ostrel {
namespace {

using Event = content::BluetoothChooser::Event;
using Presence = content::BluetoothChooser::AdapterPresence;
using State = content::BluetoothChooser::DiscoveryState;

// The application, as the chooser asks it: it answers itself when `choice` holds an answer, and
// keeps the callback to answer later otherwise when `answers_later` is set.
class BluetoothChooserTest : public testing::Test {
 protected:
  // Both callbacks use members declared after chooser_, which do not exist yet while it is being
  // built, so they may run only once the fixture is complete.
  BluetoothChooser chooser_{
      [this](const std::vector<BluetoothChooser::Device>& devices, auto choose) {
        shown_ = devices;
        choose_ = std::move(choose);
        if (choice_) choose_(*choice_);
        // True says that an answer was given or will follow. On false the chooser takes the first
        // device itself.
        return choice_.has_value() || answers_later_;
      },
      [this](Event event, const std::string& id) { events_.emplace_back(event, id); }};

  void Find(const std::string& id, const std::string& name, bool update_name = false,
            int strength = -1) {
    chooser_.AddOrUpdateDevice(id, update_name, name, false, false, strength);
  }

  // No value means that the application stays silent. An empty string is an answer too, and
  // cancels.
  std::optional<std::string> choice_;
  bool answers_later_ = false;
  std::vector<BluetoothChooser::Device> shown_;
  std::function<void(const std::string&)> choose_;
  std::vector<std::pair<Event, std::string>> events_;
};

TEST_F(BluetoothChooserTest, GivesUpWithoutAnAdapterOrADiscovery) {
  chooser_.SetAdapterPresence(Presence::kPoweredOn);
  chooser_.ShowDiscoveryState(State::kDiscovering);
  EXPECT_TRUE(events_.empty());
  chooser_.SetAdapterPresence(Presence::kAbsent);
  chooser_.SetAdapterPresence(Presence::kPoweredOff);
  chooser_.ShowDiscoveryState(State::kFailedToStart);
  const std::pair<Event, std::string> cancelled{Event::kCancelled, ""};
  // One event each for the absent adapter, the one without power and the failed discovery.
  EXPECT_EQ(events_, std::vector(3, cancelled));
}

TEST_F(BluetoothChooserTest, LooksFiveTimesMoreForNothingThenGivesUp) {
  // With no device found, the first five idle states each ask for a rescan, and the sixth and
  // seventh each cancel. The application is never asked, so shown_ stays empty.
  for (int look = 0; look < 7; ++look) chooser_.ShowDiscoveryState(State::kIdle);
  std::vector<std::pair<Event, std::string>> expected(5, {Event::kRescan, ""});
  expected.insert(expected.end(), 2, {Event::kCancelled, ""});
  EXPECT_EQ(events_, expected);
  EXPECT_TRUE(shown_.empty());
}

TEST_F(BluetoothChooserTest, KeepsDevicesInTheOrderFoundAndTheirNamesUnlessTold) {
  Find("a", "Keyboard", false, 40);
  Find("b", "Mouse");
  Find("a", "Renamed");
  Find("b", "Trackball", true);
  // A strength of -1 leaves the known one alone, so the 40 from the first call remains. The name
  // stays because update_name is false.
  Find("a", "Renamed again", false, -1);
  ASSERT_EQ(chooser_.devices().size(), 2u);
  EXPECT_EQ(chooser_.devices()[0].name, "Keyboard");
  EXPECT_EQ(chooser_.devices()[0].signal_strength, 40);
  EXPECT_EQ(chooser_.devices()[1].name, "Trackball");
  EXPECT_TRUE(events_.empty());  // Nothing is asked while devices arrive.
}

TEST_F(BluetoothChooserTest, TakesTheFirstDeviceUnlessTheApplicationAnswers) {
  Find("a", "Keyboard");
  Find("b", "Mouse");
  chooser_.ShowDiscoveryState(State::kIdle);
  ASSERT_EQ(shown_.size(), 2u);
  EXPECT_EQ(events_, (std::vector<std::pair<Event, std::string>>{{Event::kSelected, "a"}}));
}

TEST_F(BluetoothChooserTest, SelectsWhatTheApplicationNamesAndCancelsOnNothing) {
  Find("a", "Keyboard");
  // Only "a" was found, yet "b" and "not-found" are selected as well: the chooser passes on the
  // answer without looking it up among its devices.
  for (const auto& [choice, expected] : std::vector<std::pair<std::string, Event>>{
           {"b", Event::kSelected}, {"not-found", Event::kSelected}, {"", Event::kCancelled}}) {
    events_.clear();
    choice_ = choice;
    chooser_.ShowDiscoveryState(State::kIdle);
    EXPECT_EQ(events_, (std::vector<std::pair<Event, std::string>>{{expected, choice}}));
  }
}

TEST_F(BluetoothChooserTest, WaitsForALateAnswer) {
  // Without this the callback would return false, and the chooser would select "a" at once instead
  // of waiting.
  answers_later_ = true;
  Find("a", "Keyboard");
  chooser_.ShowDiscoveryState(State::kIdle);
  EXPECT_TRUE(events_.empty());
  choose_("a");
  EXPECT_EQ(events_, (std::vector<std::pair<Event, std::string>>{{Event::kSelected, "a"}}));
}

}  // namespace
}  // namespace ostrel
