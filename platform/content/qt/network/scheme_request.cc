/*
 * Feeds the response of a net::URLRequest to Qt as a device that holds one chunk at a time. The
 * request's callbacks answer the job once there is a content type, then store each chunk and
 * signal readyRead. Qt's reading thread empties the chunk, and that asks for the next, so a slow
 * reader holds the request back. The mutex guards the chunk, its offset and the result, which both
 * threads touch.
 */
#include "platform/content/qt/network/scheme_request.h"

#include "platform/base/strings.h"
#include "platform/content/qt/conversions.h"
#include "platform/content/qt/network/request_owners.h"

namespace content {
namespace {

QWebEngineUrlRequestJob::Error ToQtError(int error) {
  switch (error) {
    case net::ERR_ABORTED:
      return QWebEngineUrlRequestJob::RequestAborted;
    case net::ERR_FILE_NOT_FOUND:
      return QWebEngineUrlRequestJob::UrlNotFound;
    case net::ERR_ACCESS_DENIED:
      return QWebEngineUrlRequestJob::RequestDenied;
    case net::ERR_INVALID_URL:
      return QWebEngineUrlRequestJob::UrlInvalid;
    default:
      return QWebEngineUrlRequestJob::RequestFailed;
  }
}

}  // namespace

SchemeRequest::SchemeRequest(QWebEngineUrlRequestJob& job, net::URLRequestContext& context,
                             net::RequestInfo info)
    : QIODevice(&job), job_(&job), request_(new net::URLRequest(context, std::move(info), *this)) {
  request_->Start();
}

SchemeRequest::SchemeRequest(QObject& parent, std::unique_ptr<net::URLRequest> request,
                             std::string bytes_read)
    : QIODevice(&parent), request_(std::move(request)), chunk_(std::move(bytes_read)) {
  request_->set_delegate(*this);
}

void SchemeRequest::Answer(QWebEngineUrlRequestJob& job) {
  setParent(job_ = &job);
  // Bytes read before the handover must go out first; readData asks for more once they are
  // drained. With none, the usual path reads on.
  chunk_.empty() ? OnResponseStarted(*request_) : Reply(chunk_);
}

void SchemeRequest::OnReceivedRedirect(net::URLRequest& request, net::RequestInfo next) {
  request.Abandon();
  job_->redirect(ToQUrl(next.url));
}

void SchemeRequest::OnResponseStarted(net::URLRequest& request) {
  if (request.response().headers->Get("Content-Type")) Reply({});
  request.Read();
}

void SchemeRequest::OnDataRead(net::URLRequest& request, std::string bytes) {
  // This must precede the move below, as Reply guesses the type from these bytes.
  if (job_) Reply(bytes);
  {
    const std::lock_guard lock(mutex_);
    chunk_ = std::move(bytes);
    chunk_offset_ = 0;
  }
  // The lock is released by now: a slot that reads at once would take the mutex again in readData.
  Q_EMIT readyRead();
}

void SchemeRequest::OnCompleted(net::URLRequest& request, int result) {
  // Reply dereferences the headers, so a response without them fails here even when the result is
  // net::OK, which ToQtError turns into RequestFailed.
  if (job_ && (result != net::OK || !request.response().headers)) {
    ReportExactError(request.info(), result);
    return job_->fail(ToQtError(result));
  }
  if (job_) Reply({});
  {
    const std::lock_guard lock(mutex_);
    result_ = result;
  }
  Q_EMIT readyRead();
}

void SchemeRequest::Reply(std::string_view first_bytes) {
  // The engine does not guess the type of such a response.
  const char* const guess =
      base::TrimWhitespace(first_bytes).starts_with('<') ? "text/html" : "text/plain";
  const std::string type = request_->response().headers->Get("Content-Type").value_or(guess);
  open(ReadOnly | Unbuffered);
  // Clearing job_ tells later callbacks that the job has its answer, so an error after this point
  // reaches Qt only through readData and atEnd.
  std::exchange(job_, nullptr)->reply(QByteArray::fromStdString(type), this);
}

bool SchemeRequest::atEnd() const {
  const std::lock_guard lock(mutex_);
  return chunk_offset_ == chunk_.size() && result_ == net::OK;
}

qint64 SchemeRequest::readData(char* data, qint64 max_size) {
  const std::lock_guard lock(mutex_);
  // Qt takes -1 for the end, and asks atEnd whether it was a good one.
  if (chunk_offset_ == chunk_.size()) return result_ ? -1 : 0;
  const size_t count = chunk_.copy(data, max_size, chunk_offset_);
  chunk_offset_ += count;
  // Queued, so that Read runs on this object's thread and not on Qt's reading thread.
  if (chunk_offset_ == chunk_.size())
    QMetaObject::invokeMethod(
        this, [this] { request_->Read(); }, Qt::QueuedConnection);
  return count;
}

}  // namespace content
