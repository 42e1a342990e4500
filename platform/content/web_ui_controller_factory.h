#pragma once

#include <functional>
#include <string>

#include "platform/base/gurl.h"

namespace content {

// Supplies the documents and resources of privileged pages.
class URLDataSource {
 public:
  using GotDataCallback = std::function<void(std::string data)>;

  virtual ~URLDataSource() = default;

  // `path` is what follows the slash after the host.
  virtual std::string GetMimeType(const std::string& path) const = 0;
  virtual void StartDataRequest(const std::string& path, GotDataCallback done) = 0;
};

// Says which URLs are privileged pages, and who serves them.
class WebUIControllerFactory {
 public:
  // `factory` must outlive the last page.
  static void RegisterFactory(WebUIControllerFactory& factory);

  virtual ~WebUIControllerFactory() = default;

  // Null for a URL that is no privileged page.
  virtual URLDataSource* GetDataSourceForURL(const GURL& url) = 0;
};

}  // namespace content
