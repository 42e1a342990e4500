/*
 * Counts the live suppression objects for the whole process, so overlapping ones add up and
 * suppression ends only with the last.
 */
#include "ostrel/browser/unresponsive_suppression.h"

#include <atomic>

namespace ostrel {
namespace {

std::atomic<int> suppression_level = 0;

}  // namespace

UnresponsiveSuppression::UnresponsiveSuppression() { ++suppression_level; }

UnresponsiveSuppression::~UnresponsiveSuppression() { --suppression_level; }

bool IsUnresponsiveEventSuppressed() { return suppression_level > 0; }

}  // namespace ostrel
