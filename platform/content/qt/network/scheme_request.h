#pragma once

#include <QIODevice>
#include <QWebEngineUrlRequestJob>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/net/url_request.h"

namespace content {

// Answers one of Qt's requests for a custom scheme with a net::URLRequest. Qt takes a content type
// and a stream, which is this object, and reads that on a thread of its own. It belongs to the Qt
// job that it answers.
class SchemeRequest final : public QIODevice, private net::URLRequest::Delegate {
 public:
  SchemeRequest(QWebEngineUrlRequestJob& job, net::URLRequestContext& context,
                net::RequestInfo info);
  // Takes a request whose response has started, and waits for Answer.
  SchemeRequest(QObject& parent, std::unique_ptr<net::URLRequest> request, std::string bytes_read);

  void Answer(QWebEngineUrlRequestJob& job);

  // QIODevice:
  bool isSequential() const override { return true; }
  qint64 size() const override { return 0; }
  bool atEnd() const override;

 private:
  // QIODevice:
  qint64 readData(char* data, qint64 max_size) override;
  qint64 writeData(const char*, qint64) override { return -1; }

  // net::URLRequest::Delegate:
  void OnReceivedRedirect(net::URLRequest& request, net::RequestInfo next) override;
  void OnResponseStarted(net::URLRequest& request) override;
  void OnDataRead(net::URLRequest& request, std::string bytes) override;
  void OnCompleted(net::URLRequest& request, int result) override;

  void Reply(std::string_view first_bytes);

  QWebEngineUrlRequestJob* job_ = nullptr;  // Until it is answered.
  std::unique_ptr<net::URLRequest> request_;

  mutable std::mutex mutex_;
  std::string chunk_;
  size_t chunk_offset_ = 0;
  std::optional<int> result_;
};

}  // namespace content
