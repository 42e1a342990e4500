#include "platform/net/pac_script.h"

#include <QHostInfo>
#include <QJSEngine>
#include <QNetworkInterface>
#include <QThreadPool>
#include <chrono>
#include <future>
#include <thread>

#include "platform/base/logging.h"
#include "platform/base/task_runner.h"
#include "platform/base/url_util.h"
#include "platform/net/net_errors.h"
#include "platform/net/qt/curl_transfer.h"
#include "platform/net/qt/pac_library.h"

namespace net {
namespace {

using namespace std::chrono_literals;

constexpr size_t kMaxScriptSize = 1 << 20;
constexpr long kMaxRedirects = 20;
constexpr long kFetchTimeoutSeconds = 30;
constexpr auto kRunTimeout = 10s;
constexpr int kMaxLookups = 20;

size_t AppendToScript(char* bytes, size_t, size_t size, std::string* script) {
  return script->append(bytes, size).size() > kMaxScriptSize ? CURL_WRITEFUNC_ERROR : size;
}

// Interrupts a script that is still running when the time is up.
class Watchdog {
 public:
  explicit Watchdog(QJSEngine& engine)
      : thread_([&engine, finished = finished_.get_future()] {
          if (finished.wait_for(kRunTimeout) == std::future_status::timeout)
            engine.setInterrupted(true);
        }) {}
  ~Watchdog() { finished_.set_value(); }

 private:
  std::promise<void> finished_;
  std::jthread thread_;
};

QString FirstIpv4Address(const QList<QHostAddress>& addresses) {
  for (const QHostAddress& address : addresses) {
    if (address.protocol() == QAbstractSocket::IPv4Protocol) return address.toString();
  }
  return {};
}

QString OwnAddress() {
  QList<QHostAddress> addresses = QNetworkInterface::allAddresses();
  addresses.removeIf([](const QHostAddress& address) { return address.isLoopback(); });
  return FirstIpv4Address(addresses << QHostAddress(QHostAddress::LocalHost));
}

// Scripts come from the network: they see no credentials, and nothing that TLS would hide.
std::string UrlForScript(const GURL& url) {
  return url.GetOrigin().spec() +
         (url.SchemeIsCryptographic() ? "" : url.PathForRequest().substr(1));
}

std::optional<std::string> Evaluate(const std::string& script, const std::string& url,
                                    const std::string& host) {
  QJSEngine engine;
  const Watchdog watchdog(engine);
  QJSValue global = engine.globalObject();
  global.setProperty("__ownAddress", OwnAddress());
  engine.evaluate(kPacLibrary);

  for (int lookups = 0; lookups <= kMaxLookups; ++lookups) {
    engine.evaluate(QString::fromStdString(script));
    const QJSValue result = global.property("FindProxyForURL")
                                .call({QString::fromStdString(url), QString::fromStdString(host)});
    const QJSValue wanted = global.property("__wanted");
    if (wanted.isUndefined())
      return result.isString() ? std::optional(result.toString().toStdString()) : std::nullopt;

    const QString name = wanted.toString();
    global.property("__addresses")
        .setProperty(name, FirstIpv4Address(QHostInfo::fromName(name).addresses()));
    global.setProperty("__wanted", QJSValue());
  }
  return std::nullopt;
}

}  // namespace

void FetchPacScript(const GURL& url, const HostMappingRules& host_resolver_rules,
                    std::function<void(std::optional<std::string>)> done) {
  if (auto data = base::ParseDataURL(url))
    return base::UiThread().PostTask(std::bind_front(std::move(done), std::move(data->data)));

  struct Fetch {
    CurlTransfer transfer;
    std::string script;
  };
  const auto fetch = std::make_shared<Fetch>();
  CurlTransfer& transfer = fetch->transfer;
  transfer.SetOption(CURLOPT_URL, url.spec().c_str());
  transfer.SetOption(CURLOPT_PROTOCOLS_STR, "file,http,https");
  transfer.SetOption(CURLOPT_PROXY, "");
  transfer.SetOption(CURLOPT_FOLLOWLOCATION, 1L);
  transfer.SetOption(CURLOPT_MAXREDIRS, kMaxRedirects);
  transfer.SetOption(CURLOPT_FAILONERROR, 1L);
  transfer.SetOption(CURLOPT_TIMEOUT, kFetchTimeoutSeconds);
  transfer.SetOption(CURLOPT_WRITEDATA, &fetch->script);
  transfer.SetOption(CURLOPT_WRITEFUNCTION, &AppendToScript);
  const HostPortPair server{url.host(), url.EffectiveIntPort()};
  if (const HostPortPair endpoint = host_resolver_rules.Rewrite(server); endpoint != server)
    transfer.SetList(CURLOPT_CONNECT_TO, {server.ToString() + ':' + endpoint.ToString()});

  transfer.Start([fetch, done = std::move(done)](int result) {
    if (result == OK) return done(std::move(fetch->script));
    LOG(WARNING) << "Could not fetch the PAC script: " << ErrorToString(result);
    done(std::nullopt);
  });
}

void RunPacScript(std::string script, const GURL& url,
                  std::function<void(std::optional<ProxyList>)> done) {
  // Not the global pool, which the toolkit waits for at exit.
  static auto* const pool = new QThreadPool;
  // What `done` holds must be released on the UI thread, so the other one only carries it.
  pool->start([script = std::move(script), text = UrlForScript(url), host = url.HostNoBrackets(),
               carried = new auto(std::move(done))] {
    base::UiThread().PostTask([carried, answer = Evaluate(script, text, host)] {
      const std::unique_ptr<std::remove_pointer_t<decltype(carried)>> done(carried);
      (*done)(answer ? std::optional(ProxyListFromPacString(*answer)) : std::nullopt);
    });
  });
}

}  // namespace net
