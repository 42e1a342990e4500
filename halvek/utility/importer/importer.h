#pragma once

#include <atomic>
#include <memory>

#include "halvek/utility/importer/source_profile.h"

namespace halvek {

class HalvekExternalProcessImporterBridge;

// Reads one source and reports through the bridge, on the import thread. Any thread may cancel;
// the importer stops at its next step or row.
class Importer {
 public:
  virtual ~Importer() = default;

  virtual void StartImport(const SourceProfile& source_profile, uint16_t items,
                           std::shared_ptr<HalvekExternalProcessImporterBridge> bridge) = 0;

  void Cancel() { cancelled_ = true; }
  bool cancelled() const { return cancelled_; }

 private:
  std::atomic<bool> cancelled_ = false;
};

}  // namespace halvek
