#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/gurl.h"
#include "platform/content/navigation_handle.h"

namespace content {

class EnginePage;

struct EngineFrame {
  EnginePage& page;
  EngineFrame* const parent;
  const int node_id;  // Unique in the process.
  std::string id;     // The protocol's. The main frame's is empty until the page is attached.
  std::vector<std::unique_ptr<EngineFrame>> children;

  GURL url;  // Of the committed document, as the embedder spells it.

  // Kept by the NavigationTracker.
  struct LoadState {
    std::shared_ptr<NavigationHandle> navigation;
    std::string loader_id;  // Of the navigation.
    // The page has asked for the navigation that is about to start.
    std::optional<PageTransition> requested;
    bool is_remote = false;
    bool is_document_loading = false;
    bool awaits_dom_content = false;
    bool awaits_load_event = false;
  } load;

  bool is_main_frame() const { return !parent; }
};

// The frames of one page, whichever processes they are in. Engine::FindFrame finds them by id.
class FrameTree {
 public:
  explicit FrameTree(EnginePage& page);
  ~FrameTree();

  EngineFrame& main_frame() { return main_frame_; }
  const EngineFrame& main_frame() const { return main_frame_; }

  void SetMainFrameId(const std::string& id);
  // Null for a frame of another page.
  EngineFrame* Find(const std::string& id) const;
  void Add(const std::string& id, EngineFrame& parent);
  void Remove(EngineFrame& frame);
  void RemoveChildren(EngineFrame& frame);

 private:
  EngineFrame main_frame_;
};

}  // namespace content
