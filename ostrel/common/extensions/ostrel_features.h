#pragma once

#include "platform/extensions/feature_tables.h"

namespace ostrel {

// The tables "api", "manifest" and "permission", built on first use.
const extensions::FeatureTables& GetFeatureTables();

}  // namespace ostrel
