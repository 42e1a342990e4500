#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/prefs/pref_service.h"
#include "platform/content/browser_context.h"
#include "sanvo/browser/net/url_request_context_getter.h"

namespace sanvo {

// The folder of a partition, relative to "Partitions" and always inside it.
std::string MakePartitionName(std::string_view partition);

// One storage partition, known by its name, in any case, and by where it keeps its data.
class BrowserContext : public content::BrowserContext, public URLRequestContextGetter::Delegate {
 public:
  enum class Storage { kOnDisk, kInMemory };

  // The live context, if there is one.
  static BrowserContext* Get(std::string_view partition, Storage storage);

  ~BrowserContext() override;

  const std::string& partition() const { return partition_; }

  // The runtime's own preferences, from the file "Preferences".
  base::PrefService& prefs() { return *prefs_; }

  // content::BrowserContext:
  std::filesystem::path GetPath() const override { return path_; }
  bool IsOffTheRecord() const override { return storage_ == Storage::kInMemory; }
  net::URLRequestContext& GetRequestContext() override {
    return request_context_getter_.GetURLRequestContext();
  }

 protected:
  BrowserContext(std::string partition, Storage storage);

  // Called once, by the most derived class.
  void InitPrefs();
  virtual void RegisterPrefs(base::PrefRegistry& registry) {}

 private:
  const std::string partition_;
  const Storage storage_;
  const std::filesystem::path path_;
  base::PrefRegistry pref_registry_;
  std::unique_ptr<base::PrefService> prefs_;
  URLRequestContextGetter request_context_getter_{*this, *this};
};

}  // namespace sanvo
