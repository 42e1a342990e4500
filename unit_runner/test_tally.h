#pragma once

#include "failure_record.h"

// Prints and counts the failures of one run.
class TestTally {
 public:
  void reportFailure(const FailureRecord& record);
  void endRun() const;

  int failure_count() const { return failure_count_; }

 private:
  int failure_count_ = 0;
};
