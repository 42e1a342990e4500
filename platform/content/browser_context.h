#pragma once

#include <filesystem>
#include <memory>

#include "platform/base/supports_user_data.h"
#include "platform/base/task_runner.h"

namespace net {
class URLRequestContext;
}

namespace content {

class ContentPolicy;
class DownloadManagerDelegate;
class EngineProfile;
class PermissionManager;

// One set of cookies, caches and page storage. The embedder derives from it.
class BrowserContext : public base::SupportsUserData {
 public:
  virtual ~BrowserContext();

  virtual std::filesystem::path GetPath() const = 0;
  virtual bool IsOffTheRecord() const = 0;
  virtual bool UsesHttpCache() const { return true; }
  // Always the same one. It outlives the context's pages.
  virtual net::URLRequestContext& GetRequestContext() = 0;
  virtual DownloadManagerDelegate& GetDownloadManagerDelegate() = 0;
  virtual PermissionManager& GetPermissionManager() = 0;
  // Null lets every page have everything.
  virtual std::shared_ptr<ContentPolicy> GetContentPolicy() { return nullptr; }
  // Has the backend ask the policy again, from now on.
  void ContentPolicyChanged();

  // Starts the engine with this context, unless it has started, and runs `started` once the
  // engine takes commands. A page made after that need not wait behind the engine's own start.
  void StartEngine(base::Task started);

  // The engine's side of the context, made on first use. For the backend only.
  EngineProfile& engine_profile();

 protected:
  BrowserContext();

  // Closes the context's remaining pages and lets the engine go of it. The most derived class
  // calls this first thing in its destructor.
  void ShutdownEngineProfile();

 private:
  std::unique_ptr<EngineProfile> engine_profile_;
};

}  // namespace content
