/*
 * Clears, measures and flushes what the engine has stored for one profile. Clearing and measuring
 * go through one queue, and an operation that waits for an answer holds its Turn until then, which
 * keeps the next from starting. Cookies that must outlast the process are left to a mirror, which
 * a profile in memory does not have. FlushAll goes over the profiles and answers once, when the
 * last has flushed or the time is up.
 */
#include "platform/content/qt/storage/engine_storage_partition.h"

#include <QDirIterator>
#include <QTimer>
#include <chrono>

#include "platform/base/strings.h"
#include "platform/base/task_runner.h"
#include "platform/content/browser_context.h"
#include "platform/content/qt/engine_profile.h"
#include "platform/net/net_errors.h"

namespace content {
namespace {

using Reply = DevToolsSession::Reply;
using Turn = OperationQueue::Turn;

// Gives the names that go out as `storageTypes`. A new StorageType needs a case here, or it would
// be sent as an empty name.
const char* ProtocolName(StorageType type) {
  switch (type) {
    case StorageType::kCookies:
      return "cookies";
    case StorageType::kFileSystems:
      return "file_systems";
    case StorageType::kIndexedDB:
      return "indexeddb";
    case StorageType::kLocalStorage:
      return "local_storage";
    case StorageType::kShaderCache:
      return "shader_cache";
    case StorageType::kWebSQL:
      return "websql";
    case StorageType::kServiceWorkers:
      return "service_workers";
    case StorageType::kCacheStorage:
      return "cache_storage";
  }
  return "";
}

// The cache keeps each response in files named HASH_STREAM, beside an index.
int64_t SizeOfCacheEntries(const QString& folder) {
  int64_t size = 0;
  // Sixteen characters, an underscore and one more: `0123456789abcdef_0` counts, `index` does not.
  // A folder that does not exist gives 0.
  QDirIterator files(folder, {"????????????????_?"}, QDir::Files, QDirIterator::Subdirectories);
  while (files.hasNext()) size += files.nextFileInfo().size();
  return size;
}

}  // namespace

StoragePartition& StoragePartition::Get(BrowserContext& context) {
  EngineProfile& profile = context.engine_profile();
  if (auto* partition = profile.GetUserData<EngineStoragePartition>()) return *partition;
  return profile.SetUserData(std::make_unique<EngineStoragePartition>(profile));
}

// The session is closed only after the queue has stayed empty for a while, since Add stops the
// idle timer.
EngineStoragePartition::EngineStoragePartition(EngineProfile& profile)
    : profile_(profile), queue_([&profile] { profile.CloseSession(); }) {
  if (!profile.context().IsOffTheRecord())
    cookie_mirror_ = std::make_unique<CookieMirror>(profile, queue_);
}

void EngineStoragePartition::RestoreCookies(std::function<DevToolsSession&()> session,
                                            base::Task done) {
  // Here `done` runs before this returns, unlike in Flush.
  if (!cookie_mirror_) return done();
  cookie_mirror_->Restore(std::move(session), std::move(done));
}

void EngineStoragePartition::ClearData(const std::set<StorageType>& types, const GURL& origin,
                                       std::function<void()> done) {
  std::vector<std::string> names;
  for (const StorageType type : types) {
    // The engine picks cookies by host, and would take having none to mean all.
    if (type == StorageType::kCookies && !origin.is_empty() && !origin.has_host()) continue;
    names.push_back(ProtocolName(type));
  }
  // Sent even when the loop left out the only type, so that `done` still runs.
  SendInTurn("Storage.clearDataForOrigin",
             {{"origin", origin.spec()}, {"storageTypes", base::Join(names, ",")}},
             [done](const Reply&) { done(); });
}

void EngineStoragePartition::Flush(std::function<void()> done) {
  if (!cookie_mirror_) return base::UiThread().PostTask(std::move(done));
  cookie_mirror_->Save(std::move(done));
}

// A cookie that a page has just set reaches the engine's store ahead of any later command, but
// waits to be written, and would be lost if the process ended first.
void StoragePartition::FlushAll(std::function<void()> done) {
  constexpr std::chrono::seconds kMaxFlushTime(1);
  struct Flush {
    std::function<void()> done;
    size_t left = 0;
    void Finish() {
      // The last flush and the timer both end here; emptying `done` makes the second call do
      // nothing.
      if (done) std::exchange(done, nullptr)();
    }
  };
  const auto flush = std::make_shared<Flush>(std::move(done));
  for (EngineProfile* profile : EngineProfile::All()) {
    if (profile->context().IsOffTheRecord()) continue;
    // Get would create a partition just to learn that it has no unsaved cookies.
    auto* partition = profile->GetUserData<EngineStoragePartition>();
    if (!profile->has_had_pages() && !(partition && partition->has_unsaved_cookies())) continue;
    // With two profiles `left` reaches 2 in this loop, then 1 and 0 as they answer. This relies on
    // answers from later tasks: one that came at once would bring it to 0 after the first profile.
    ++flush->left;
    Get(profile->context()).Flush([flush] {
      if (--flush->left == 0) flush->Finish();
    });
  }
  if (flush->left == 0) return base::UiThread().PostTask([flush] { flush->Finish(); });
  QTimer::singleShot(kMaxFlushTime, [flush] { flush->Finish(); });
}

void EngineStoragePartition::GetHttpCacheSize(std::function<void(int64_t)> done) {
  queue_.Add([=, this](const Turn& turn) {
    const QString folder = profile_.qt_profile().cachePath();
    if (profile_.context().IsOffTheRecord()) return base::UiThread().PostTask([done] { done(0); });
    // The Turn travels with the reply, so a ClearHttpCache asked for meanwhile waits until the
    // files are counted.
    base::PostTaskAndReply(
        base::FileThread(), [folder] { return SizeOfCacheEntries(folder + "/Cache"); },
        [turn, done](int64_t size) { done(size); });
  });
}

void EngineStoragePartition::ClearHttpCache(std::function<void(int)> done) {
  SendInTurn("Network.clearBrowserCache", base::Value::object(), [done](const Reply& reply) {
    done(reply.result.is_null() ? net::ERR_FAILED : net::OK);
  });
}

void EngineStoragePartition::ClearHistory(std::function<void()> done) {
  queue_.Add([=, this](const Turn&) {
    profile_.qt_profile().clearAllVisitedLinks();
    base::UiThread().PostTask(done);
  });
}

void EngineStoragePartition::SendInTurn(std::string method, base::Value params,
                                        DevToolsSession::ReplyCallback done) {
  queue_.Add([=, this](const Turn& turn) {
    // The reply callback holds the Turn; without it the queue would move on as soon as the command
    // was sent.
    profile_.Send(method, params, [turn, done](const Reply& reply) { done(reply); });
  });
}

}  // namespace content
