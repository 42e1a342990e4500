#include "test_list.h"

namespace {

class StackTest : public TestCase {
 public:
  StackTest() : TestCase("StackTest") {}

  void run(TestTally& tally) override {
    const std::string text = "asa";
    if (text != "asa") tally.reportFailure({name(), __FILE__, __LINE__, "asa", text});
  }
};

[[gnu::constructor]] void registerStackTest() { TestList::add(std::make_unique<StackTest>()); }

}  // namespace
