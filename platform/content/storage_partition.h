#pragma once

#include <cstdint>
#include <functional>
#include <set>

#include "platform/base/gurl.h"
#include "platform/net/cookie_store.h"

namespace content {

class BrowserContext;

enum class StorageType {
  kCookies,
  kFileSystems,
  kIndexedDB,
  kLocalStorage,
  kShaderCache,
  kWebSQL,
  kServiceWorkers,
  kCacheStorage,
};

// What the engine has stored for one browser context. Operations take effect in the order they are
// asked for, and each answers once, from a later task.
class StoragePartition {
 public:
  static StoragePartition& Get(BrowserContext& context);

  virtual ~StoragePartition() = default;

  virtual net::CookieStore& GetCookieStore() = 0;

  // An empty `origin` stands for all.
  virtual void ClearData(const std::set<StorageType>& types, const GURL& origin,
                         std::function<void()> done) = 0;
  // Has the engine write out what it has held back, then runs `done`.
  virtual void Flush(std::function<void()> done) = 0;
  // The same for every context that has had pages that could store something, within a second.
  static void FlushAll(std::function<void()> done);

  // The bytes that cached responses take on disk.
  virtual void GetHttpCacheSize(std::function<void(int64_t size)> done) = 0;
  virtual void ClearHttpCache(std::function<void(int net_error)> done) = 0;

  // Forgets which links were visited.
  virtual void ClearHistory(std::function<void()> done) = 0;
};

}  // namespace content
