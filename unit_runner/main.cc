#include <cstdio>
#include <cstdlib>

#include "test_list.h"

namespace {

int runTests() {
  TestTally tally;
  for (const auto& test : TestList::tests()) {
    printf(".");
    fflush(stdout);
    test->run(tally);
  }
  tally.endRun();
  return tally.failure_count() > 0 ? EXIT_FAILURE : EXIT_SUCCESS;
}

}  // namespace

int main() { return runTests(); }
