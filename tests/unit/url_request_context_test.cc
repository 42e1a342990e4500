#include "platform/net/url_request_context.h"

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

namespace net {
namespace {

std::unique_ptr<URLRequestContext> MakeContext() {
  return std::make_unique<URLRequestContext>(std::make_unique<NetworkDelegate>(),
                                             std::make_unique<URLRequestJobFactory>(),
                                             std::make_unique<ConnectionSettings>(std::nullopt),
                                             [] { return URLRequestContext::Identity{}; });
}

void Change(URLRequestContext& context) {
  context.SetHook(&URLRequestContext::Hooks::document_response, [](const URLRequest&) {});
}

TEST(URLRequestContext, WaitsForTheChangesMadeSoFar) {
  std::unique_ptr<URLRequestContext> context = MakeContext();
  std::vector<std::string> ran;
  const auto note = [&](std::string what) { return [&ran, what] { ran.push_back(what); }; };

  // With no engine to tell, there is nothing to wait for.
  context->WhenChangesTaken(note("unwatched"));
  EXPECT_THAT(ran, testing::ElementsAre("unwatched"));

  std::vector<base::Task> under_way;
  context->set_change_callback([&](base::Task taken) { under_way.push_back(std::move(taken)); });
  Change(*context);
  context->WhenChangesTaken(note("after first"));
  Change(*context);
  context->WhenChangesTaken(note("after second"));
  Change(*context);

  // The engine may take them in any order, and a change taken twice counts once.
  under_way[1]();
  under_way[1]();
  EXPECT_THAT(ran, testing::ElementsAre("unwatched"));
  under_way[0]();
  // The third change does not hold up what waits only for the first two.
  EXPECT_THAT(ran, testing::ElementsAre("unwatched", "after first", "after second"));

  context->WhenChangesTaken(note("after third"));
  Change(*context);
  context->WhenChangesTaken(note("after fourth"));
  under_way[2]();
  EXPECT_THAT(ran, testing::ElementsAre("unwatched", "after first", "after second", "after third"));

  // A context that ends lets go of what waits, and the engine's late answer finds nothing.
  const base::Task late = under_way[3];
  context.reset();
  EXPECT_THAT(ran, testing::ElementsAre("unwatched", "after first", "after second", "after third",
                                        "after fourth"));
  late();
  EXPECT_EQ(ran.size(), 5u);
}

}  // namespace
}  // namespace net
