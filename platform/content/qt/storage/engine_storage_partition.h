#pragma once

#include "platform/content/qt/devtools/devtools_session.h"
#include "platform/content/qt/storage/cookie_mirror.h"
#include "platform/content/qt/storage/engine_cookie_store.h"
#include "platform/content/qt/storage/operation_queue.h"
#include "platform/content/storage_partition.h"

namespace content {

// Lives in the user data of its EngineProfile.
class EngineStoragePartition : public StoragePartition {
 public:
  static constexpr std::string_view kUserDataKey = "EngineStoragePartition";

  explicit EngineStoragePartition(EngineProfile& profile);

  // Puts back the lasting cookies of a profile on disk, before its first page.
  void RestoreCookies(std::function<DevToolsSession&()> session, base::Task done);
  bool has_unsaved_cookies() const {
    return cookie_mirror_ && cookie_mirror_->has_unsaved_changes();
  }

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
  // None for a profile in memory.
  std::unique_ptr<CookieMirror> cookie_mirror_;
};

}  // namespace content
