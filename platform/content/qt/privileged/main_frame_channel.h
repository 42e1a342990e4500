#pragma once

#include <QJsonObject>
#include <QPointer>
#include <QWebChannel>
#include <QWebChannelAbstractTransport>
#include <functional>
#include <string_view>

#include "platform/base/lifetime.h"
#include "platform/base/values.h"

class QWebEnginePage;

namespace content {

// Qt's own line to the main frame of a page. It is more than twice as fast as the DevTools
// protocol, but tells only which process is at the other end, not which document.
//
// The line ends in an isolated world, so no page can see it. In a document of the channel's one
// origin a few lines there join it to three events on `performance`, whose `detail` is JSON text:
// "halvek-open" says that the line is there, "halvek-receive" brings a message and "halvek-send"
// takes one.
class MainFrameChannel : public QWebChannel {
 public:
  using Listener = std::function<void(base::Value message, qint64 process_id)>;

  MainFrameChannel(QWebEnginePage& page, std::string_view origin, Listener listener);
  ~MainFrameChannel() override;

  // The envelope of `message`, a dictionary, for the frame with that key.
  static QJsonObject MakeEnvelope(std::string_view key, const base::Value& message);

  // The envelope is dropped if the frame has left that process.
  void Send(const QJsonObject& envelope, qint64 process_id);

  void Adopt(QWebChannelAbstractTransport& transport);

 private:
  static constexpr size_t kSmallMessage = 4096;

  QWebEnginePage& page_;
  const Listener listener_;
  QPointer<QWebChannelAbstractTransport> transport_;
  base::Lifetime lifetime_;
};

}  // namespace content
