#include "platform/net/pac_script.h"

#include <QCoreApplication>
#include <QHostInfo>
#include <QJSEngine>
#include <QNetworkAccessManager>
#include <QNetworkInterface>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QThreadPool>
#include <chrono>
#include <future>
#include <thread>

#include "platform/base/logging.h"
#include "platform/base/task_runner.h"
#include "platform/net/qt/pac_library.h"

namespace net {
namespace {

using namespace std::chrono_literals;

constexpr qint64 kMaxScriptSize = 1 << 20;
constexpr std::chrono::milliseconds kFetchTimeout = 30s;
constexpr auto kRunTimeout = 10s;
constexpr int kMaxLookups = 20;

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

void FetchPacScript(const GURL& url, std::function<void(std::optional<std::string>)> done) {
  auto* const manager = new QNetworkAccessManager(QCoreApplication::instance());
  manager->setProxy(QNetworkProxy::NoProxy);
  manager->setTransferTimeout(kFetchTimeout.count());

  QNetworkReply* const reply =
      manager->get(QNetworkRequest(QUrl::fromEncoded(QByteArray::fromStdString(url.spec()))));
  QObject::connect(reply, &QNetworkReply::downloadProgress, [reply](qint64 received) {
    if (received > kMaxScriptSize) reply->abort();
  });
  QObject::connect(reply, &QNetworkReply::finished, [manager, reply, done = std::move(done)] {
    manager->deleteLater();
    if (reply->error() == QNetworkReply::NoError)
      return done(reply->read(kMaxScriptSize).toStdString());
    LOG(WARNING) << "Could not fetch the PAC script (error " << reply->error() << ")";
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
