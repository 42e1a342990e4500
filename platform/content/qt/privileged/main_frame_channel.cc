#include "platform/content/qt/privileged/main_frame_channel.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QWebEnginePage>
#include <QWebEngineScriptCollection>

#include "platform/base/message_loop.h"
#include "platform/content/qt/devtools/devtools_channel.h"
#include "platform/content/qt/engine.h"

namespace content {
namespace {

constexpr auto kWorld = QWebEngineScript::ApplicationWorld;

QWebEngineScript RelayScript(std::string_view origin) {
  QWebEngineScript script;
  script.setInjectionPoint(QWebEngineScript::DocumentCreation);
  script.setWorldId(kWorld);
  script.setSourceCode(QString::fromStdString("if (origin === " + base::ToJson(origin) + ")") +
                       R"js( {
      const transport = qt.webChannelTransport;
      const tell = (type, detail) => performance.dispatchEvent(new CustomEvent(type, { detail }));
      const receiving = new CustomEvent('halvek-receive');
      let isReceiving = false;
      transport.onmessage = ({ data }) => {
        if (isReceiving) return tell('halvek-receive', data);
        isReceiving = true;
        try {
          receiving.initCustomEvent('halvek-receive', false, false, data);
          performance.dispatchEvent(receiving);
        } finally {
          isReceiving = false;
        }
      };
      performance.addEventListener('halvek-send', ({ detail }) => transport.send(detail));
      tell('halvek-open');
    })js");
  return script;
}

// Qt's parser has bounded the depth.
base::Value FromQt(const QJsonValue& value) {
  if (value.isString()) return value.toString().toStdString();
  if (value.isBool()) return value.toBool();
  if (value.isDouble())
    return value.toInteger() == value.toDouble() ? base::Value(value.toInteger())
                                                 : base::Value(value.toDouble());
  if (value.isArray()) {
    base::Value list = base::Value::array();
    for (const QJsonValue& element : value.toArray()) list.push_back(FromQt(element));
    return list;
  }
  if (!value.isObject()) return nullptr;
  const QJsonObject object = value.toObject();
  base::Value entries = base::Value::object();
  for (auto entry = object.begin(); entry != object.end(); ++entry)
    entries[entry.key().toStdString()] = FromQt(entry.value());
  return entries;
}

QJsonValue ToQt(const base::Value& value) {
  if (value.is_string()) return QString::fromStdString(value.get_ref<const std::string&>());
  if (value.is_boolean()) return value.get<bool>();
  if (value.is_number()) return value.get<double>();
  if (value.is_array()) {
    QJsonArray list;
    for (const base::Value& element : value) list.append(ToQt(element));
    return list;
  }
  if (!value.is_object()) return QJsonValue::Null;
  QJsonObject object;
  for (const auto& [key, child] : value.items())
    object.insert(QString::fromStdString(key), ToQt(child));
  return object;
}

}  // namespace

MainFrameChannel::MainFrameChannel(QWebEnginePage& page, std::string_view origin, Listener listener)
    : page_(page), listener_(std::move(listener)) {
  page_.scripts().insert(RelayScript(origin));
  page_.setWebChannel(this, kWorld);
}

MainFrameChannel::~MainFrameChannel() { page_.setWebChannel(nullptr); }

void MainFrameChannel::Send(const base::Value& message, qint64 process_id) {
  if (transport_ && page_.renderProcessPid() == process_id)
    transport_->sendMessage(ToQt(message).toObject());
}

void MainFrameChannel::Adopt(QWebChannelAbstractTransport& transport) {
  transport_ = &transport;
  // The signal comes from inside the engine's task, which is no place to run scripts: a nested loop
  // there would hold up the engine.
  connect(&transport, &QWebChannelAbstractTransport::messageReceived, this,
          [this](const QJsonObject& message) {
            // A listener that waits in a dialog keeps the page from being deleted under it.
            base::PostAfterEvent(
                lifetime_.Guard([this, message, process_id = page_.renderProcessPid()] {
                  Engine::Get().channel().Handle([&] { listener_(FromQt(message), process_id); });
                }));
          });
}

}  // namespace content

// Stands in for Qt's. The engine shows a page's transport to nothing else, and Qt would put it to
// use for its own protocol of published objects.
[[gnu::visibility("default")]] void QWebChannel::connectTo(
    QWebChannelAbstractTransport* transport) {
  if (auto* const channel = dynamic_cast<content::MainFrameChannel*>(this))
    channel->Adopt(*transport);
}
