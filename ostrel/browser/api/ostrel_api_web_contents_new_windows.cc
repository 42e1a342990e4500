// What a page asks of its embedder about new pages: they are the application's to decide, and go
// to `process`, since the new page has no wrapper of its own when the question comes.

#include "halvek/browser/halvek_browser_context.h"
#include "halvek/browser/tabs/tab_helper.h"
#include "ostrel/browser/api/ostrel_api_session.h"
#include "ostrel/browser/api/ostrel_api_web_contents.h"
#include "ostrel/browser/api/process_event.h"
#include "ostrel/browser/web_view/web_view_guest.h"
#include "ostrel/common/vexbind_converters/gfx_converter.h"

namespace ostrel::api {
namespace {

using content::WindowContainerType;
using content::WindowOpenDisposition;

std::string_view DispositionName(WindowOpenDisposition disposition) {
  switch (disposition) {
    case WindowOpenDisposition::kCurrentTab:
      return "default";
    case WindowOpenDisposition::kForegroundTab:
      return "foreground-tab";
    case WindowOpenDisposition::kBackgroundTab:
      return "background-tab";
    case WindowOpenDisposition::kNewPopup:
      return "new-popup";
    case WindowOpenDisposition::kNewWindow:
      return "new-window";
    case WindowOpenDisposition::kUnknown:
      break;
  }
  return "other";
}

std::string_view ContainerName(WindowContainerType type) {
  switch (type) {
    case WindowContainerType::kNormal:
      return "normal";
    case WindowContainerType::kBackground:
      return "background";
    case WindowContainerType::kPersistent:
      return "persistent";
  }
  return "unknown";
}

}  // namespace

bool WebContents::ShouldCreateWebContents(content::WebContents& opener,
                                          content::WindowContainerType type,
                                          const std::string& frame_name, const GURL& target_url) {
  auto& context = halvek::HalvekBrowserContext::FromBrowserContext(opener.GetBrowserContext());
  if (!context.content_settings_policy().AllowsPopup(opener, target_url)) return false;
  const v8::HandleScope handles(isolate());
  const auto opener_wrapper = CreateFrom(isolate(), &opener);
  if (!opener_wrapper) return false;
  const std::string partition = Session::CreateFrom(isolate(), opener.GetBrowserContext())
                                    ->browser_context()
                                    .partition_with_prefix();
  const std::optional<bool> prevented =
      EmitOnProcess(isolate(), "should-create-web-contents", opener_wrapper->GetWrapper(),
                    opener_wrapper, ContainerName(type), frame_name, target_url, partition);
  return prevented == false;
}

void WebContents::WebContentsCreated(content::WebContents& source,
                                     content::WebContents& new_contents, const GURL& target_url,
                                     const std::string& frame_name) {
  if (WebViewGuest* const guest = WebViewGuest::FromWebContents(&source))
    guest->WebContentsCreated(new_contents, target_url, frame_name);
}

void WebContents::AddNewContents(content::WebContents& source, content::WebContents& new_contents,
                                 content::WindowOpenDisposition disposition,
                                 const gfx::Rect& initial_rect, bool user_gesture,
                                 bool& was_blocked) {
  const v8::HandleScope handles(isolate());
  const auto source_wrapper = CreateFrom(isolate(), &source);
  const auto new_wrapper = CreateFrom(isolate(), &new_contents, Type::kWindow);
  if (!source_wrapper || !new_wrapper) {
    was_blocked = true;
    return;
  }
  const std::optional<bool> prevented =
      EmitOnProcess(isolate(), "add-new-contents", source_wrapper->GetWrapper(), source_wrapper,
                    new_wrapper, DispositionName(disposition), initial_rect, user_gesture);
  if (!prevented) return;  // Without Node, the page is left alone.
  // A refused page is its caller's to end.
  was_blocked = *prevented;
  if (was_blocked || new_contents.IsBeingDestroyed()) return;
  halvek::TabHelper* const tab = halvek::TabHelper::FromWebContents(&new_contents);
  if (tab && disposition != WindowOpenDisposition::kBackgroundTab) tab->SetActive(true);
}

content::WebContents* WebContents::OpenURLFromTab(content::WebContents& source,
                                                  const content::OpenURLParams& params) {
  if (WebViewGuest* const guest = WebViewGuest::FromWebContents(&source);
      guest && guest->OpenURLFromTab(params))
    return &source;
  const v8::HandleScope handles(isolate());
  const auto source_wrapper = CreateFrom(isolate(), &source);
  if (!source_wrapper) return nullptr;
  EmitOnProcess(isolate(), "open-url-from-tab", source_wrapper->GetWrapper(), source_wrapper,
                params.url, DispositionName(params.disposition));
  return nullptr;
}

}  // namespace ostrel::api
