#include "platform/content/qt/network/proxy_settings_file.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>
#include <fstream>

#include "platform/base/logging.h"
#include "platform/base/process.h"
#include "platform/net/proxy_service.h"

namespace {

// Set while this thread makes a profile.
thread_local const char* t_kde_home = nullptr;

}  // namespace

// Stands in for the C library's, for the whole process. Changing the real environment would race
// with other threads, and child processes would inherit it.
extern "C" __attribute__((visibility("default"))) char* getenv(const char* name) noexcept {
  if (t_kde_home) {
    if (!strcmp(name, "KDEHOME")) return const_cast<char*>(t_kde_home);
    if (!strcmp(name, "XDG_CURRENT_DESKTOP")) return const_cast<char*>("KDE");
    if (!strcmp(name, "KDE_SESSION_VERSION")) return const_cast<char*>("5");
  }
  return secure_getenv(name);
}

namespace content {
namespace {

// The engine skips longer lines.
constexpr size_t kMaxLineLength = 510;
// The engine reads the file a quarter of a second after a change, but misses one that comes while
// it is still setting up its watch.
constexpr std::chrono::seconds kRetryDelay(1);

// The engine drops a scheme in front of the address, once; the real one has to come second.
std::string ServerLine(std::string_view key, const net::ProxyList& own,
                       const net::ProxyList& other) {
  const net::ProxyList& proxies = own.empty() ? other : own;
  if (proxies.empty()) return {};
  return std::string(key) + "=proxy://" + proxies.front().ToUri() + '\n';
}

// WebSockets prefer this one.
std::string SocksLine(const net::ProxyList& proxies) {
  const std::string uri = proxies.empty() ? "" : proxies.front().ToUri();
  return uri.starts_with("socks") ? "socksProxy=" + uri + '\n' : "";
}

std::string BypassLine(const net::ProxyBypassRules& bypass_rules) {
  std::string line = "NoProxyFor=";
  for (const std::string& rule : bypass_rules.ToStrings()) {
    if (line.size() + rule.size() >= kMaxLineLength) {
      LOG(WARNING) << "The proxy bypass list is too long: pages ignore it from " << rule << " on";
      break;
    }
    line += rule + ',';
  }
  return line + '\n';
}

std::string DescribeRules(const net::ProxyConfig& config) {
  const std::string servers = ServerLine("httpProxy", config.for_http, config.fallback) +
                              ServerLine("httpsProxy", config.for_https, config.fallback);
  if (servers.empty()) return "ProxyType=0\n";
  return "ProxyType=1\n" + servers + SocksLine(config.fallback) + BypassLine(config.bypass_rules);
}

std::filesystem::path CreateHome() {
  const auto home = base::CreateTemporaryDirectory("halvek-proxy");
  if (!home) {
    LOG(ERROR) << "Could not make a temporary folder: pages will not use a proxy";
    return "/dev/null/none";
  }
  base::AtExit([home] { base::RemoveTree(*home); });
  return *home;
}

// Not base::WriteFileAtomically, whose wait for the disk would be wasted on this file.
bool Replace(const std::filesystem::path& file, const std::string& contents) {
  const std::string draft = file.native() + ".new";
  return (std::ofstream(draft) << contents).flush() && rename(draft.c_str(), file.c_str()) == 0;
}

}  // namespace

ProxySettingsFile::ProxySettingsFile(net::ProxyService& service)
    : service_(service), home_(CreateHome()), file_(home_ / "share/config/kioslaverc") {
  base::CreatePrivateDirectory(file_.parent_path());
  contents_ = Describe();
  Replace(file_, contents_);
  service_.SetPublisher([this](base::Task done) { Publish(std::move(done)); });
}

ProxySettingsFile::~ProxySettingsFile() {
  service_.SetPublisher(nullptr);
  base::RemoveTree(home_);
}

void ProxySettingsFile::WhileVisible(const std::function<void()>& create) const {
  t_kde_home = home_.c_str();
  create();
  t_kde_home = nullptr;
}

std::string ProxySettingsFile::Describe() {
  const std::string heading = "[Proxy Settings]\n";
  const net::ProxyConfig& config = service_.config();
  if (!config.pac_url.is_valid() && !config.bypass_rules.NamesWholeHosts())
    return heading + DescribeRules(config);
  return heading + "ProxyType=2\nProxy Config Script=" + pac_url_.emplace(service_).spec() + '\n';
}

// The engine does not say when a change is in force, but its reads of the file can be seen. It
// passes on what it has read before it reads again, so the second read is the proof.
void ProxySettingsFile::Publish(base::Task done) {
  waiting_.push_back(std::move(done));
  std::string contents = Describe();
  if (contents != contents_) {
    contents_ = std::move(contents);
    reads_left_ = 2;
    WriteAndAwaitRead();
  } else if (reads_left_ == 0) {
    base::UiThread().PostTask(std::exchange(waiting_, {}).front());
  }
}

void ProxySettingsFile::WriteAndAwaitRead() {
  retry_timer_.Start(kRetryDelay, [this] { WriteAndAwaitRead(); });
  lifetime_.Invalidate();
  notifier_.reset();
  inotify_ = base::ScopedFd(inotify_init1(IN_CLOEXEC));
  if (!Replace(file_, contents_) ||
      inotify_add_watch(inotify_.get(), file_.c_str(), IN_CLOSE_NOWRITE) < 0) {
    LOG(ERROR) << "Could not change the proxy of a session's pages: " << strerror(errno);
    return;
  }
  notifier_ = std::make_unique<QSocketNotifier>(inotify_.get(), QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
    notifier_->setEnabled(false);
    base::UiThread().PostTask(lifetime_.Guard([this] { OnRead(); }));
  });
}

void ProxySettingsFile::OnRead() {
  if (--reads_left_ > 0) return WriteAndAwaitRead();
  retry_timer_.Stop();
  notifier_.reset();
  inotify_ = base::ScopedFd();
  for (base::Task& done : std::exchange(waiting_, {})) base::UiThread().PostTask(std::move(done));
}

}  // namespace content
