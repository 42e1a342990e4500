#pragma once

#include <forward_list>
#include <memory>

#include "test_case.h"

// The tests of the program, the last one added first. Usable from static initializers.
class TestList {
 public:
  using Tests = std::forward_list<std::unique_ptr<TestCase>>;

  static void add(std::unique_ptr<TestCase> test);
  static Tests& tests();
};
