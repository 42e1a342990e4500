#pragma once

#include "halvek/utility/importer/source_profile.h"

namespace halvek {

// Hears how an import goes, on the UI thread.
class ImporterProgressObserver {
 public:
  virtual void ImportStarted() {}
  virtual void ImportItemStarted(ImportItem item) {}
  virtual void ImportItemEnded(ImportItem item) {}
  // The last call: the host is gone after it.
  virtual void ImportEnded() {}

 protected:
  ~ImporterProgressObserver() = default;
};

}  // namespace halvek
