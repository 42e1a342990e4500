#include <gmock/gmock.h>

#include "halvek/browser/halvek_permission_manager.h"

namespace halvek {
namespace {

using enum content::PermissionStatus;
using enum content::PermissionType;

TEST(PermissionManager, AsksForEachOfSeveralPermissions) {
  HalvekPermissionManager manager;
  std::map<content::PermissionType, HalvekPermissionManager::StatusCallback> asked;
  manager.SetPermissionRequestHandler(
      [&](const GURL&, const GURL&, auto type, auto respond) { asked[type] = respond; });

  std::vector<HalvekPermissionManager::Statuses> answers;
  manager.RequestPermissions({kMidiSysex, kGeolocation}, nullptr, GURL("https://site.test/"),
                             [&](const auto& statuses) { answers.push_back(statuses); });
  asked.at(kGeolocation)(kGranted);
  asked.at(kGeolocation)(kDenied);
  EXPECT_TRUE(answers.empty());
  asked.at(kMidiSysex)(kDenied);
  EXPECT_THAT(answers, testing::ElementsAre(testing::ElementsAre(kDenied, kGranted)));
}

}  // namespace
}  // namespace halvek
