#include "test_tally.h"

#include <cstdio>

void TestTally::reportFailure(const FailureRecord& record) {
  printf("\nFailure: \"%s\" line %d in %s\n", record.message.c_str(), record.line,
         record.file_name.c_str());
  ++failure_count_;
}

void TestTally::endRun() const {
  if (failure_count_ > 0)
    printf("\nThere were %d failures\n", failure_count_);
  else
    printf("\nThere were no test failures\n");
}
