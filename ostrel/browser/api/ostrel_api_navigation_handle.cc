#include "ostrel/browser/api/ostrel_api_navigation_handle.h"

#include "ostrel/common/vexbind_converters/content_converter.h"
#include "ostrel/common/vexbind_converters/net_converter.h"
#include "platform/content/web_contents.h"

namespace ostrel::api {
namespace {

using Navigation = content::NavigationHandle;

bool WasServerRedirect(const Navigation& navigation) {
  return navigation.redirect_chain.size() > 1;
}

bool ShouldUpdateHistory(const Navigation& navigation) {
  constexpr int kNotFound = 404;
  const auto& headers = navigation.response_headers;
  return navigation.has_committed && !navigation.is_error_page &&
         !(headers && headers->response_code() == kNotFound);
}

net::HttpResponseHeaders ResponseHeaders(const Navigation& navigation) {
  return navigation.response_headers.value_or(net::HttpResponseHeaders());
}

// The engine has no context menu of its own, restores no sessions and detects no search forms.
bool WasStartedFromContextMenu(const Navigation&) { return false; }
std::string_view RestoreType(const Navigation&) { return "none"; }
std::string_view SearchableForm(const Navigation&) { return ""; }

}  // namespace

template <auto reader>
v8::Local<v8::Value> NavigationHandle::Read() const {
  if (!IsValid()) throw vexbind::Error("navigation handle is no longer valid");
  const Navigation& navigation = *navigation_.lock();
  return vexbind::ConvertToV8(isolate(), std::invoke(reader, navigation));
}

void NavigationHandle::BuildPrototype(vexbind::ObjectTemplateBuilder& prototype) {
  using Self = NavigationHandle;
  prototype.SetMethod("isValid", &Self::IsValid)
      .SetMethod("getURL", &Self::Read<&Navigation::url>)
      .SetMethod("isInMainFrame", &Self::Read<&Navigation::is_in_main_frame>)
      .SetMethod("isParentMainFrame", &Self::Read<&Navigation::is_parent_main_frame>)
      .SetMethod("isRendererInitiated", &Self::Read<&Navigation::is_renderer_initiated>)
      .SetMethod("getFrameTreeNodeId", &Self::Read<&Navigation::frame_tree_node_id>)
      .SetMethod("getParentFrameTreeNodeId", &Self::Read<&Navigation::parent_frame_tree_node_id>)
      .SetMethod("wasStartedFromContextMenu", &Self::Read<&WasStartedFromContextMenu>)
      .SetMethod("getSearchableFormURL", &Self::Read<&SearchableForm>)
      .SetMethod("getSearchableFormEncoding", &Self::Read<&SearchableForm>)
      .SetMethod("getReloadType", &Self::Read<&Navigation::reload_type>)
      .SetMethod("getRestoreType", &Self::Read<&RestoreType>)
      .SetMethod("isPost", &Self::Read<&Navigation::is_post>)
      .SetMethod("getReferrer", &Self::Read<&Navigation::referrer>)
      .SetMethod("hasUserGesture", &Self::Read<&Navigation::has_user_gesture>)
      .SetMethod("getPageTransition", &Self::Read<&Navigation::transition>)
      .SetMethod("isExternalProtocol", &Self::Read<&Navigation::is_external_protocol>)
      .SetMethod("getNetErrorCode", &Self::Read<&Navigation::net_error>)
      .SetMethod("isSameDocument", &Self::Read<&Navigation::is_same_document>)
      .SetMethod("wasServerRedirect", &Self::Read<&WasServerRedirect>)
      .SetMethod("getRedirectChain", &Self::Read<&Navigation::redirect_chain>)
      .SetMethod("hasCommitted", &Self::Read<&Navigation::has_committed>)
      .SetMethod("isErrorPage", &Self::Read<&Navigation::is_error_page>)
      .SetMethod("hasSubframeNavigationEntryCommitted",
                 &Self::Read<&Navigation::has_subframe_entry_committed>)
      .SetMethod("didReplaceEntry", &Self::Read<&Navigation::did_replace_entry>)
      .SetMethod("shouldUpdateHistory", &Self::Read<&ShouldUpdateHistory>)
      .SetMethod("getPreviousURL", &Self::Read<&Navigation::previous_url>)
      .SetMethod("getResponseHeaders", &Self::Read<&ResponseHeaders>);
}

vexbind::Handle<NavigationHandle> NavigationHandle::Create(v8::Isolate* isolate,
                                                           const Navigation& navigation) {
  return Init(isolate, std::make_unique<NavigationHandle>(navigation));
}

bool NavigationHandle::IsValid() const {
  return !navigation_.expired() && !navigation_.lock()->web_contents->IsBeingDestroyed();
}

}  // namespace ostrel::api
