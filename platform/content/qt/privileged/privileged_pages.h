#pragma once

#include "platform/content/qt/engine_feature.h"
#include "platform/content/qt/privileged/privileged_scheme_handler.h"
#include "platform/content/qt/privileged/sync_replies.h"

namespace content {

// Serves privileged pages in every profile, and keeps web pages from getting at them.
class PrivilegedPages : public EngineFeature {
 public:
  PrivilegedPages();

  // Keeps servers from answering a privileged page's requests with local files.
  static void GuardSubresources(EnginePage& page);

  SyncReplies& replies() { return replies_; }

  // EngineFeature:
  void ProfileCreated(EngineProfile& profile) override;
  void TargetAttached(DevToolsTarget& target) override;

 private:
  SyncReplies replies_;
};

}  // namespace content
