// The engine takes a page's position from Qt Positioning's default source, which is the one of
// highest priority. This executable carries its own, above the system's: it asks the embedder's
// location service, as a browser does, with the machine's address only.

#include <QDateTime>
#include <QGeoPositionInfoSource>
#include <QGeoPositionInfoSourceFactory>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtPlugin>
#include <memory>

#include "platform/base/lifetime.h"
#include "platform/content/access_token_store.h"
#include "platform/content/content_browser_client.h"
#include "platform/net/url_fetcher.h"

namespace content {
namespace {

constexpr char kRequestBody[] = R"({"considerIp":true,"wifiAccessPoints":[]})";
constexpr size_t kMaxResponseSize = 64 * 1024;

// {"location": {"lat": 1.5, "lng": 2.5}, "accuracy": 30}, or none.
std::optional<QGeoPositionInfo> ParsePosition(const std::string& body) {
  if (body.size() > kMaxResponseSize) return std::nullopt;
  const QJsonObject response = QJsonDocument::fromJson(QByteArray::fromStdString(body)).object();
  const QJsonObject location = response["location"].toObject();
  const QJsonValue latitude = location["lat"];
  const QJsonValue longitude = location["lng"];
  if (!latitude.isDouble() || !longitude.isDouble()) return std::nullopt;
  const QGeoCoordinate coordinate(latitude.toDouble(), longitude.toDouble());
  if (!coordinate.isValid()) return std::nullopt;
  QGeoPositionInfo position(coordinate, QDateTime::currentDateTimeUtc());
  if (const QJsonValue accuracy = response["accuracy"];
      accuracy.isDouble() && accuracy.toDouble() >= 0)
    position.setAttribute(QGeoPositionInfo::HorizontalAccuracy, accuracy.toDouble());
  return position;
}

class NetworkPositionSource final : public QGeoPositionInfoSource {
 public:
  NetworkPositionSource(std::shared_ptr<AccessTokenStore> store, QObject* parent)
      : QGeoPositionInfoSource(parent), store_(std::move(store)) {}

  QGeoPositionInfo lastKnownPosition(bool satellite_only) const override {
    return satellite_only ? QGeoPositionInfo() : last_position_;
  }
  PositioningMethods supportedPositioningMethods() const override {
    return NonSatellitePositioningMethods;
  }
  int minimumUpdateInterval() const override { return 1000; }
  Error error() const override { return error_; }

  // One answer for each start: the service knows only the machine's address, which rarely moves.
  void startUpdates() override { Ask(); }
  void stopUpdates() override {
    fetcher_.reset();
    lifetime_.Invalidate();
  }
  void requestUpdate(int timeout) override { Ask(); }

 private:
  void Ask() {
    if (fetcher_) return;
    store_->LoadAccessTokens(lifetime_.Guard(
        [this](const AccessTokenStore::AccessTokenMap& tokens, net::URLRequestContext* context) {
          if (tokens.empty() || !context) return Fail(UnknownSourceError);
          net::RequestInfo request{.url = tokens.begin()->first, .method = "POST"};
          request.headers.Set("Content-Type", "application/json");
          request.upload.push_back(kRequestBody);
          request.uses_cookies = false;
          fetcher_ = std::make_unique<net::URLFetcher>(
              *context, std::move(request), std::filesystem::path(),
              lifetime_.Guard([this](net::URLFetcher::Result result) { OnResponse(result); }));
        }));
  }

  void OnResponse(const net::URLFetcher::Result& result) {
    const std::unique_ptr<net::URLFetcher> done = std::move(fetcher_);
    const bool answered =
        result.error == net::OK && result.headers && result.headers->response_code() == 200;
    const std::optional<QGeoPositionInfo> position =
        answered ? ParsePosition(result.body) : std::nullopt;
    if (!position) return Fail(UpdateTimeoutError);
    error_ = NoError;
    last_position_ = *position;
    Q_EMIT positionUpdated(last_position_);
  }

  void Fail(Error error) {
    error_ = error;
    Q_EMIT errorOccurred(error);
  }

  const std::shared_ptr<AccessTokenStore> store_;
  QGeoPositionInfo last_position_;
  Error error_ = NoError;
  std::unique_ptr<net::URLFetcher> fetcher_;
  base::Lifetime lifetime_;
};

}  // namespace

// Without a location service, the system's sources take over.
class NetworkPositionPlugin final : public QObject, public QGeoPositionInfoSourceFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID "org.qt-project.qt.position.sourcefactory/6.0" FILE "network_position.json")
  Q_INTERFACES(QGeoPositionInfoSourceFactory)

 public:
  QGeoPositionInfoSource* positionInfoSource(QObject* parent, const QVariantMap&) override {
    std::shared_ptr<AccessTokenStore> store = GetBrowserClient().CreateAccessTokenStore();
    return store ? new NetworkPositionSource(std::move(store), parent) : nullptr;
  }
  QGeoSatelliteInfoSource* satelliteInfoSource(QObject*, const QVariantMap&) override {
    return nullptr;
  }
  QGeoAreaMonitorSource* areaMonitor(QObject*, const QVariantMap&) override { return nullptr; }
};

}  // namespace content

Q_IMPORT_PLUGIN(NetworkPositionPlugin)

#include "network_position_source.moc"
