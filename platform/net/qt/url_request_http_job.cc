#include "platform/net/url_request_http_job.h"

#include "platform/base/command_line.h"
#include "platform/base/strings.h"
#include "platform/net/cookie_store.h"
#include "platform/net/net_errors.h"
#include "platform/net/qt/curl_connection.h"
#include "platform/net/url_request_context.h"

namespace net {
namespace {

// The transfer pauses when this much is waiting to be read.
constexpr size_t kMaxUnreadBytes = 256 * 1024;

long CurlAuthOf(std::string_view scheme) {
  if (scheme == "basic") return CURLAUTH_BASIC;
  if (scheme == "digest") return CURLAUTH_DIGEST;
  if (scheme == "ntlm") return CURLAUTH_NTLM;
  if (scheme == "negotiate") return CURLAUTH_NEGOTIATE;
  return CURLAUTH_ANY;
}

std::string ToCookieHeader(const CookieList& cookies) {
  std::vector<std::string> pairs;
  for (const Cookie& cookie : cookies)
    pairs.push_back(cookie.name.empty() ? cookie.value : cookie.name + "=" + cookie.value);
  return base::Join(pairs, "; ");
}

URLRequestContext::Identity IdentityFor(const URLRequest& request) {
  URLRequestContext::Identity identity = request.context().GetIdentity();
  if (!request.info().uses_cookies) identity.cookie_store = nullptr;
  return identity;
}

class URLRequestHttpJob : public URLRequestJob {
 public:
  explicit URLRequestHttpJob(URLRequest& request)
      : URLRequestJob(request), identity_(IdentityFor(request)) {}

  void Start() override {
    if (!identity_.cookie_store) return StartWithCookies({});
    identity_.cookie_store->GetCookiesForURL(
        request().url(),
        lifetime_.Guard([this](const CookieList& cookies) { StartWithCookies(cookies); }));
  }

  // Whoever sees the response must find its cookies stored.
  void AcceptResponse() override {
    const auto stored = lifetime_.Guard([this](bool) {
      if (--unstored_cookies_ == 0) NotifyResponseAccepted();
    });
    for (const auto& [name, value] : request().response().headers->lines()) {
      if (!identity_.cookie_store || !base::EqualsIgnoringCase(name, "Set-Cookie")) continue;
      ++unstored_cookies_;
      identity_.cookie_store->SetCookieFromHeader(request().url(), value, stored);
    }
    if (unstored_cookies_ == 0) NotifyResponseAccepted();
  }

  void Read() override {
    is_read_waiting_ = true;
    AnswerRead();
    if (std::exchange(is_paused_, false)) curl_easy_pause(transfer_.handle(), CURLPAUSE_CONT);
  }

 private:
  enum class Tunnel { kUnknown, kNone, kOpening, kOpen };

  struct ServerLogin {
    std::string scheme;
    AuthCredentials credentials;
  };

  void StartWithCookies(const CookieList& cookies) {
    HttpRequestHeaders headers = request().info().headers;
    const auto set_default = [&](std::string_view name, const std::string& value) {
      if (!value.empty() && !headers.Get(name)) headers.Set(name, value);
    };
    set_default("User-Agent", identity_.user_agent);
    set_default("Accept-Language", identity_.accept_language);
    set_default("Referer", request().info().referrer);
    set_default("Cookie", ToCookieHeader(cookies));
    StartTransaction(std::move(headers), [this] { Send(); });
  }

  void Send() {
    const RequestInfo& info = request().info();
    transfer_.SetOption(CURLOPT_URL, info.url.GetWithoutRef().spec().c_str());
    transfer_.SetOption(CURLOPT_PROTOCOLS_STR, "http,https");
    if (base::CommandLine::ForCurrentProcess().HasSwitch("disable-http2"))
      transfer_.SetOption(CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
    SetMethodAndBody(info);
    SetHeaders(info.headers);
    if (server_login_) {
      transfer_.SetOption(CURLOPT_USERNAME, server_login_->credentials.username.c_str());
      transfer_.SetOption(CURLOPT_PASSWORD, server_login_->credentials.password.c_str());
      transfer_.SetOption(CURLOPT_HTTPAUTH, CurlAuthOf(server_login_->scheme));
    }

    tunnel_ = Tunnel::kUnknown;
    transfer_.SetOption(CURLOPT_HEADERDATA, this);
    transfer_.SetOption(CURLOPT_HEADERFUNCTION, &OnHeaderLine);
    transfer_.SetOption(CURLOPT_WRITEDATA, this);
    transfer_.SetOption(CURLOPT_WRITEFUNCTION, &OnBodyBytes);
    connection_.Start(info.url, [this](int result) { OnTransferDone(result); });
  }

  void SetMethodAndBody(const RequestInfo& info) {
    transfer_.SetOption(CURLOPT_CUSTOMREQUEST, info.method.c_str());
    if (info.method == "HEAD") return transfer_.SetOption(CURLOPT_NOBODY, 1L);

    std::string body;
    for (const UploadElement& element : info.upload) body += element.value_or("");
    if (body.empty() && info.method != "POST" && info.method != "PUT") return;
    transfer_.SetOption(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    transfer_.SetOption(CURLOPT_COPYPOSTFIELDS, body.data());
  }

  void SetHeaders(const HttpRequestHeaders& headers) {
    std::vector<std::string> lines;
    // To libcurl "Name;" is an empty header, and "Name:" takes away one that it would add.
    for (const auto& [name, value] : headers.lines())
      lines.push_back(value.empty() ? name + ";" : name + ": " + value);
    for (const std::string name : {"Accept", "Content-Type", "Expect"}) {
      if (!headers.Get(name)) lines.push_back(name + ":");
    }
    transfer_.SetList(CURLOPT_HTTPHEADER, lines);
  }

  static size_t OnHeaderLine(char* bytes, size_t, size_t size, URLRequestHttpJob* job) {
    const std::string_view line = base::TrimWhitespace({bytes, size});
    if (job->has_responded_) return size;  // A trailer.
    if (job->tunnel_ == Tunnel::kUnknown) job->tunnel_ = job->GetTunnel();
    if (line.starts_with("HTTP/")) {
      // libcurl answers some challenges itself, with the credentials that it has been given.
      job->challenge_.reset();
      job->unread_.clear();
      job->headers_ = HttpResponseHeaders(line);
    } else if (!line.empty()) {
      job->headers_.AddLine(line);
    } else if (job->tunnel_ == Tunnel::kOpening) {
      // The proxy's answer stays, in case it is the last.
      if (job->headers_.response_code() / 100 == 2) job->tunnel_ = Tunnel::kOpen;
    } else if (job->headers_.response_code() >= 200) {
      job->OnHeadersEnd();
    }
    return size;
  }

  static size_t OnBodyBytes(char* bytes, size_t, size_t size, URLRequestHttpJob* job) {
    if (job->tunnel_ == Tunnel::kOpening) return size;  // The proxy's, not the server's.
    if (job->unread_.size() >= kMaxUnreadBytes) {
      job->is_paused_ = true;
      // A refusal that long is not worth waiting for.
      if (job->challenge_) job->PostLoginQuestion();
      return CURL_WRITEFUNC_PAUSE;
    }
    job->unread_.append(bytes, size);
    job->AnswerRead();
    return size;
  }

  // libcurl hands over what the proxy says while it opens a tunnel like a response.
  Tunnel GetTunnel() const {
    const ProxyServer& proxy = connection_.proxy();
    const bool tunnels =
        request().url().SchemeIsCryptographic() && !proxy.is_direct() &&
        (proxy.scheme == ProxyServer::Scheme::kHttp || proxy.scheme == ProxyServer::Scheme::kHttps);
    return tunnels ? Tunnel::kOpening : Tunnel::kNone;
  }

  // A demand for credentials is held until its transfer ends, so that libcurl can answer it first.
  void OnHeadersEnd() {
    std::optional<AuthChallengeInfo> challenge = ReadAuthChallenge(headers_);
    if (!challenge || !request().context().connection_settings().request_login) return Respond();
    const bool is_proxy = challenge->is_proxy;
    challenge->host = is_proxy ? connection_.proxy().host : request().url().HostNoBrackets();
    challenge->port = is_proxy ? connection_.proxy().port : request().url().EffectiveIntPort();
    challenge_ = std::move(challenge);
  }

  // Not from inside libcurl, where the application must not run.
  void PostLoginQuestion() {
    base::UiThread().PostTask(lifetime_.Guard([this] { AskForLogin(); }));
  }

  void AskForLogin() {
    if (!challenge_) return;
    const AuthChallengeInfo challenge = *std::exchange(challenge_, std::nullopt);
    ConnectionSettings& settings = request().context().connection_settings();
    settings.request_login(
        request().info(), challenge,
        lifetime_.Guard([this, challenge](std::optional<AuthCredentials> credentials) {
          if (credentials) return LogIn(challenge, *credentials);
          if (is_tunnel_refused_) return NotifyDone(ERR_TUNNEL_CONNECTION_FAILED);
          Respond();
        }));
  }

  void LogIn(const AuthChallengeInfo& challenge, const AuthCredentials& credentials) {
    if (challenge.is_proxy) {
      request().context().connection_settings().proxy_credentials[{challenge.host,
                                                                   challenge.port}] = credentials;
    } else {
      server_login_ = ServerLogin{challenge.scheme, credentials};
    }
    headers_ = HttpResponseHeaders();
    unread_.clear();
    is_paused_ = false;
    is_tunnel_refused_ = false;
    result_.reset();
    Send();
  }

  void Respond() {
    has_responded_ = true;
    const char* address = nullptr;
    curl_easy_getinfo(transfer_.handle(), CURLINFO_PRIMARY_IP, &address);
    SetResponseSource(address ? address : "", /*was_cached=*/false);
    NotifyHeadersComplete(std::move(headers_));
  }

  void OnTransferDone(int result) {
    if (tunnel_ == Tunnel::kOpening && request().context().connection_settings().request_login) {
      challenge_ = ReadAuthChallenge(headers_);
      if (challenge_) {
        challenge_->host = connection_.proxy().host;
        challenge_->port = connection_.proxy().port;
      }
      is_tunnel_refused_ = challenge_.has_value();
    }
    if (challenge_) {
      result_ = result;
      return PostLoginQuestion();
    }
    if (!has_responded_) return NotifyDone(result == OK ? ERR_EMPTY_RESPONSE : result);
    result_ = result;
    AnswerRead();
  }

  void AnswerRead() {
    if (!is_read_waiting_ || (unread_.empty() && !result_)) return;
    is_read_waiting_ = false;
    unread_.empty() ? NotifyDone(*result_) : NotifyData(std::exchange(unread_, {}));
  }

  const URLRequestContext::Identity identity_;
  HttpResponseHeaders headers_;
  // Of a response that is held back while the application is asked.
  std::optional<AuthChallengeInfo> challenge_;
  Tunnel tunnel_ = Tunnel::kUnknown;
  bool is_tunnel_refused_ = false;
  std::optional<ServerLogin> server_login_;
  bool has_responded_ = false;
  int unstored_cookies_ = 0;
  std::string unread_;
  bool is_read_waiting_ = false;
  bool is_paused_ = false;
  std::optional<int> result_;
  CurlTransfer transfer_;
  CurlConnection connection_{request().context().connection_settings(), transfer_};
  base::Lifetime lifetime_;
};

}  // namespace

std::unique_ptr<URLRequestJob> CreateHttpJob(URLRequest& request) {
  return std::make_unique<URLRequestHttpJob>(request);
}

}  // namespace net
