#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/base/gurl.h"
#include "platform/base/lifetime.h"
#include "platform/content/navigation_entry.h"
#include "platform/net/http_headers.h"

namespace content {

class WebContents;

enum class ReloadType { kNone, kNormal, kBypassingCache };

// What is known so far about one navigation of one frame.
struct NavigationHandle {
  WebContents* web_contents = nullptr;

  int frame_tree_node_id = -1;
  int parent_frame_tree_node_id = -1;
  bool is_parent_main_frame = false;

  // From the URL first asked for to the current one; never empty.
  std::vector<GURL> redirect_chain;
  GURL referrer;
  std::string extra_headers;
  PageTransition transition = PageTransition::kLink;
  ReloadType reload_type = ReloadType::kNone;
  bool is_renderer_initiated = false;
  bool is_same_document = false;
  bool is_external_protocol = false;
  bool is_post = false;
  bool has_user_gesture = false;

  std::optional<net::HttpResponseHeaders> response_headers;
  int net_error = 0;

  // These keep their first values until the navigation commits.
  bool has_committed = false;
  bool is_error_page = false;
  bool did_replace_entry = false;
  bool has_subframe_entry_committed = false;
  GURL previous_url;  // Of the main frame.

  // Ends once the observers have heard that the navigation is finished.
  base::Lifetime lifetime;

  const GURL& url() const { return redirect_chain.back(); }
  bool is_in_main_frame() const { return parent_frame_tree_node_id < 0; }
};

}  // namespace content
