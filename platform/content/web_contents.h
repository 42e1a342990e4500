#pragma once

#include <string>

#include "platform/base/gurl.h"
#include "platform/base/supports_user_data.h"
#include "platform/ui/view.h"

namespace content {

class BrowserContext;
class NavigationController;
class WebContentsDelegate;

// One page. Getters read a mirror of the engine's state and never wait for it.
class WebContents : public base::SupportsUserData {
 public:
  // The page lives until Destroy, or until its context goes.
  static WebContents& Create(BrowserContext& context);

  // Tells the observers at once and frees the page from a later task, so it may be called from
  // anywhere, an observer included.
  virtual void Destroy() = 0;

  // Runs the page's beforeunload and unload handlers; unless the page refuses, the delegate's
  // CloseContents follows.
  virtual void ClosePage() = 0;

  virtual BrowserContext& GetBrowserContext() const = 0;
  virtual NavigationController& GetController() = 0;
  virtual ui::View& GetView() = 0;
  virtual void SetDelegate(WebContentsDelegate* delegate) = 0;

  virtual GURL GetURL() const = 0;
  virtual std::string GetTitle() const = 0;

 protected:
  virtual ~WebContents() = default;
};

}  // namespace content
