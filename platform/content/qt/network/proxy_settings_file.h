#pragma once

#include <QSocketNotifier>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/files.h"
#include "platform/base/lifetime.h"
#include "platform/base/timer.h"
#include "platform/content/qt/network/pac_script_url.h"

namespace net {
class ProxyService;
}

namespace content {

// Keeps an engine profile on the proxy configuration of a ProxyService.
//
// Qt has one proxy for the whole process. But each profile looks for the desktop's proxy settings
// when it is made, and under KDE those are a file that it watches from then on. So each profile is
// made to believe in a KDE of its own.
class ProxySettingsFile {
 public:
  explicit ProxySettingsFile(net::ProxyService& service);
  ~ProxySettingsFile();

  // A profile that `create` makes will follow this file.
  void WhileVisible(const std::function<void()>& create) const;

 private:
  std::string Describe();
  void Publish(base::Task done);
  void WriteAndAwaitRead();
  void OnRead();

  net::ProxyService& service_;
  const std::filesystem::path home_;
  const std::filesystem::path file_;
  std::string contents_;
  std::optional<PacScriptUrl> pac_url_;

  // While a change is on its way.
  std::vector<base::Task> waiting_;
  int reads_left_ = 0;
  base::ScopedFd inotify_;
  std::unique_ptr<QSocketNotifier> notifier_;
  base::OneShotTimer retry_timer_;
  base::Lifetime lifetime_;
};

}  // namespace content
