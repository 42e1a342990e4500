/*
 * Lets an application choose its clients by overriding the factories, while the delegate owns what
 * they return. The content client has a default; the browser client must be supplied.
 */
#pragma once

#include <memory>

#include "platform/content/content_main.h"
#include "sanvo/browser/browser_client.h"
#include "sanvo/common/content_client.h"

namespace sanvo {

// Makes and keeps the clients of a process.
class MainDelegate : public content::ContentMainDelegate {
 public:
  virtual ~MainDelegate() = default;

  void BasicStartupComplete() override;
  content::ContentBrowserClient& CreateContentBrowserClient() override;

 protected:
  virtual std::unique_ptr<ContentClient> CreateContentClient();
  virtual std::unique_ptr<BrowserClient> CreateBrowserClient() = 0;

 private:
  // The engine works with these objects without owning them, so the delegate must outlive that
  // use.
  std::unique_ptr<ContentClient> content_client_;
  std::unique_ptr<BrowserClient> browser_client_;
};

}  // namespace sanvo
