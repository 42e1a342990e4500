#include "platform/content/qt/privileged/main_frame_channel.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QJsonDocument>
#include <QJsonObject>
#include <QWebEnginePage>
#include <QWebEngineScriptCollection>
#include <algorithm>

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

// Qt's parser has bounded the depth. A QJsonValue is a QCborValue inside, which is quicker to walk.
base::Value FromQt(const QCborValue& value) {
  switch (value.type()) {
    case QCborValue::String:
      return value.toString().toStdString();
    case QCborValue::True:
      return true;
    case QCborValue::False:
      return false;
    case QCborValue::Integer:
      return value.toInteger();
    case QCborValue::Double: {
      const double number = value.toDouble();
      const bool is_integer = number >= -0x1p63 && number < 0x1p63 &&
                              static_cast<double>(static_cast<qint64>(number)) == number;
      return is_integer ? base::Value(static_cast<qint64>(number)) : base::Value(number);
    }
    case QCborValue::Array: {
      const QCborArray elements = value.toArray();
      base::ListValue list;
      list.reserve(elements.size());
      for (const QCborValue& element : elements) list.push_back(FromQt(element));
      return list;
    }
    case QCborValue::Map: {
      const QCborMap entries = value.toMap();
      base::DictionaryValue dictionary;
      for (auto entry = entries.begin(); entry != entries.end(); ++entry)
        dictionary.insert_or_assign(entry.key().toString().toStdString(), FromQt(entry.value()));
      return dictionary;
    }
    default:
      return nullptr;
  }
}

// Qt writes out strings that it keeps in this form faster than those of a QJsonValue.
QCborValue ToQt(const base::Value& value) {
  if (value.is_string()) return QString::fromStdString(value.get_ref<const std::string&>());
  if (value.is_boolean()) return value.get<bool>();
  if (value.is_number()) return value.get<double>();
  if (value.is_array()) {
    QCborArray list;
    for (const base::Value& element : value) list.append(ToQt(element));
    return list;
  }
  if (!value.is_object()) return nullptr;
  QCborMap entries;
  for (const auto& [key, child] : value.items())
    entries.insert(QString::fromStdString(key), ToQt(child));
  return entries;
}

// Whether `value` takes up at most `budget` bytes, roughly, and has nothing that text cannot hold.
bool IsSmall(const base::Value& value, size_t& budget) {
  const size_t size = 8 + (value.is_string() ? value.get_ref<const std::string&>().size() : 0);
  if (value.is_binary() || size > budget) return false;
  budget -= size;
  if (value.is_array())
    return std::ranges::all_of(value, [&](auto& child) { return IsSmall(child, budget); });
  if (!value.is_object()) return true;
  for (const auto& [key, child] : value.get_ref<const base::DictionaryValue&>()) {
    if (key.size() > budget) return false;
    budget -= key.size();
    if (!IsSmall(child, budget)) return false;
  }
  return true;
}

}  // namespace

MainFrameChannel::MainFrameChannel(QWebEnginePage& page, std::string_view origin, Listener listener)
    : page_(page), listener_(std::move(listener)) {
  page_.scripts().insert(RelayScript(origin));
  page_.setWebChannel(this, kWorld);
}

MainFrameChannel::~MainFrameChannel() { page_.setWebChannel(nullptr); }

// Qt takes an object. It makes one out of text faster than we could build a small one, but the
// text of a large message costs more than the object.
QJsonObject MainFrameChannel::MakeEnvelope(std::string_view key, const base::Value& message) {
  if (size_t budget = kSmallMessage; IsSmall(message, budget)) {
    const std::string text =
        R"({"key":)" + base::ToJson(key) + R"(,"message":)" + base::ToJson(message) + "}";
    return QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
  }
  QCborMap envelope;
  envelope.insert(QStringLiteral("key"), QString::fromUtf8(key.data(), qsizetype(key.size())));
  envelope.insert(QStringLiteral("message"), ToQt(message));
  return envelope.toJsonObject();
}

void MainFrameChannel::Send(const QJsonObject& envelope, qint64 process_id) {
  if (transport_ && page_.renderProcessPid() == process_id) transport_->sendMessage(envelope);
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
                  Engine::Get().channel().Handle(
                      [&] { listener_(FromQt(QCborValue::fromJsonValue(message)), process_id); });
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
