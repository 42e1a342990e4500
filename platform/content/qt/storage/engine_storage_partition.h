#pragma once

#include "platform/content/qt/devtools/devtools_session.h"
#include "platform/content/qt/storage/engine_cookie_store.h"
#include "platform/content/qt/storage/operation_queue.h"
#include "platform/content/storage_partition.h"

namespace content {

// Lives in the user data of its EngineProfile.
class EngineStoragePartition : public StoragePartition {
 public:
  static constexpr std::string_view kUserDataKey = "EngineStoragePartition";

  explicit EngineStoragePartition(EngineProfile& profile);

  // StoragePartition:
  net::CookieStore& GetCookieStore() override { return cookie_store_; }
  void ClearData(const std::set<StorageType>& types, const GURL& origin,
                 std::function<void()> done) override;
  void Flush(std::function<void()> done) override;
  void GetHttpCacheSize(std::function<void(int64_t size)> done) override;
  void ClearHttpCache(std::function<void(int net_error)> done) override;
  void ClearHistory(std::function<void()> done) override;

 private:
  void SendInTurn(std::string method, base::Value params, DevToolsSession::ReplyCallback done);

  EngineProfile& profile_;
  OperationQueue queue_;
  EngineCookieStore cookie_store_{profile_, queue_};
};

}  // namespace content
