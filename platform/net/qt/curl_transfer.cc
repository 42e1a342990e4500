#include "platform/net/qt/curl_transfer.h"

#include <fcntl.h>

#include <QSocketNotifier>
#include <QTimer>
#include <map>
#include <memory>

#include "platform/net/net_errors.h"

namespace net {
namespace {

int MapCurlError(CURL* handle, CURLcode code) {
  switch (code) {
    case CURLE_OK:
      return OK;
    case CURLE_URL_MALFORMAT:
      return ERR_INVALID_URL;
    case CURLE_COULDNT_RESOLVE_HOST:
      return ERR_NAME_NOT_RESOLVED;
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_PROXY:
      return ERR_PROXY_CONNECTION_FAILED;
    case CURLE_COULDNT_CONNECT: {
      long system_error = 0;
      curl_easy_getinfo(handle, CURLINFO_OS_ERRNO, &system_error);
      return system_error == ECONNREFUSED ? ERR_CONNECTION_REFUSED : ERR_ADDRESS_UNREACHABLE;
    }
    case CURLE_OPERATION_TIMEDOUT:
      return ERR_CONNECTION_TIMED_OUT;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
      return ERR_CONNECTION_RESET;
    case CURLE_GOT_NOTHING:
      return ERR_EMPTY_RESPONSE;
    case CURLE_PARTIAL_FILE:
      return ERR_CONTENT_LENGTH_MISMATCH;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_WEIRD_SERVER_REPLY:
      return ERR_INVALID_HTTP_RESPONSE;
    case CURLE_BAD_CONTENT_ENCODING:
      return ERR_CONTENT_DECODING_FAILED;
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
      return ERR_HTTP2_PROTOCOL_ERROR;
    case CURLE_SSL_CONNECT_ERROR:
      return ERR_SSL_PROTOCOL_ERROR;
    case CURLE_PEER_FAILED_VERIFICATION:
      return ERR_CERT_AUTHORITY_INVALID;
    default:
      return ERR_FAILED;
  }
}

int KeepFromChildren(void*, curl_socket_t socket, curlsocktype) {
  return fcntl(socket, F_SETFD, FD_CLOEXEC) == 0 ? CURL_SOCKOPT_OK : CURL_SOCKOPT_ERROR;
}

}  // namespace

// Wakes libcurl when a socket or the timer that it asked for is due.
class CurlTransfer::Loop {
 public:
  static Loop& Get() {
    static auto* const loop = new Loop;
    return *loop;
  }

  CURLM* multi() const { return multi_; }

 private:
  Loop() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl_multi_init();
    curl_multi_setopt(multi_, CURLMOPT_SOCKETFUNCTION, &Loop::WatchSocket);
    curl_multi_setopt(multi_, CURLMOPT_TIMERFUNCTION, &Loop::SetTimer);
    timer_.setSingleShot(true);
    timer_.callOnTimeout([this] { Run(CURL_SOCKET_TIMEOUT, 0); });
  }

  static int WatchSocket(CURL*, curl_socket_t socket, int what, void*, void*) {
    Get().Watch(socket, QSocketNotifier::Read, what == CURL_POLL_IN || what == CURL_POLL_INOUT);
    Get().Watch(socket, QSocketNotifier::Write, what == CURL_POLL_OUT || what == CURL_POLL_INOUT);
    return 0;
  }

  static int SetTimer(CURLM*, long milliseconds, void*) {
    milliseconds < 0 ? Get().timer_.stop() : Get().timer_.start(milliseconds);
    return 0;
  }

  void Watch(curl_socket_t socket, QSocketNotifier::Type type, bool wanted) {
    if (!wanted) {
      if (const auto entry = notifiers_.extract({socket, type})) {
        // This may be the notifier that woke us.
        entry.mapped()->setEnabled(false);
        entry.mapped()->deleteLater();
      }
    } else if (QSocketNotifier*& notifier = notifiers_[{socket, type}]; !notifier) {
      notifier = new QSocketNotifier(socket, type);
      const int event = type == QSocketNotifier::Read ? CURL_CSELECT_IN : CURL_CSELECT_OUT;
      QObject::connect(notifier, &QSocketNotifier::activated,
                       [this, socket, event] { Run(socket, event); });
    }
  }

  void Run(curl_socket_t socket, int event) {
    int count = 0;
    curl_multi_socket_action(multi_, socket, event, &count);
    while (const CURLMsg* message = curl_multi_info_read(multi_, &count)) {
      CurlTransfer* transfer = nullptr;
      curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
      const int result = MapCurlError(message->easy_handle, message->data.result);
      std::exchange(transfer->done_, nullptr)(result);
    }
  }

  CURLM* multi_;
  QTimer timer_;
  std::map<std::pair<curl_socket_t, QSocketNotifier::Type>, QSocketNotifier*> notifiers_;
};

CurlTransfer::CurlTransfer() {
  Loop::Get();
  handle_ = curl_easy_init();
  SetOption(CURLOPT_PRIVATE, this);
  SetOption(CURLOPT_NOSIGNAL, 1L);
  SetOption(CURLOPT_SOCKOPTFUNCTION, &KeepFromChildren);
  // Or ending a transfer would wait for its name look-up.
  SetOption(CURLOPT_QUICK_EXIT, 1L);
}

CurlTransfer::~CurlTransfer() {
  curl_multi_remove_handle(Loop::Get().multi(), handle_);
  curl_easy_cleanup(handle_);
}

void CurlTransfer::SetList(CURLoption option, const std::vector<std::string>& lines) {
  curl_slist* list = nullptr;
  for (const std::string& line : lines) list = curl_slist_append(list, line.c_str());
  SetOption(option, list);
  lists_[option].reset(list, &curl_slist_free_all);
}

void CurlTransfer::Start(DoneCallback done) {
  done_ = std::move(done);
  curl_multi_remove_handle(Loop::Get().multi(), handle_);
  curl_multi_add_handle(Loop::Get().multi(), handle_);
}

}  // namespace net
