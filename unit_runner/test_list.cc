#include "test_list.h"

void TestList::add(std::unique_ptr<TestCase> test) { tests().push_front(std::move(test)); }

TestList::Tests& TestList::tests() {
  static Tests tests;
  return tests;
}
