#pragma once

#include <string>
#include <utility>

#include "test_tally.h"

class TestCase {
 public:
  explicit TestCase(std::string name) : name_(std::move(name)) {}
  virtual ~TestCase() = default;

  virtual void run(TestTally& tally) = 0;

  const std::string& name() const { return name_; }

 private:
  const std::string name_;
};
