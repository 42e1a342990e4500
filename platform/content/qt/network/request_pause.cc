/*
 * Gives the engine one answer for each hold on a paused request. The releasing methods build the
 * parameters of a Fetch command, and Release sends it to the session that paused the request, but
 * only while is_held_ is set. Destruction and move assignment pass through Fail, so a hold dropped
 * without a decision ends as aborted. The free functions read the engine's side of a pause,
 * sharing the table of errors with Fail.
 */
#include "platform/content/qt/network/request_pause.h"

#include <algorithm>

#include "platform/base/strings.h"
#include "platform/content/qt/conversions.h"
#include "platform/content/qt/engine.h"
#include "platform/net/net_errors.h"

namespace content {
namespace {

struct Reason {
  int error;
  std::string_view name;
};

// Read in both directions, by error in Fail and by name in ErrorFromReason. The first match wins,
// so an error or a name listed twice would lose its way back.
constexpr Reason kReasons[] = {
    {net::ERR_ABORTED, "Aborted"},
    {net::ERR_TIMED_OUT, "TimedOut"},
    {net::ERR_ACCESS_DENIED, "AccessDenied"},
    {net::ERR_BLOCKED_BY_CLIENT, "BlockedByClient"},
    {net::ERR_CONNECTION_CLOSED, "ConnectionClosed"},
    {net::ERR_CONNECTION_RESET, "ConnectionReset"},
    {net::ERR_CONNECTION_REFUSED, "ConnectionRefused"},
    {net::ERR_CONNECTION_ABORTED, "ConnectionAborted"},
    {net::ERR_CONNECTION_FAILED, "ConnectionFailed"},
    {net::ERR_NAME_NOT_RESOLVED, "NameNotResolved"},
    {net::ERR_INTERNET_DISCONNECTED, "InternetDisconnected"},
    {net::ERR_ADDRESS_UNREACHABLE, "AddressUnreachable"},
};

// A list of pairs, unlike an object, can carry the same name twice, as Set-Cookie needs.
base::Value ToEntries(const net::HttpHeaders& headers) {
  base::Value entries = base::Value::array();
  for (const auto& [name, value] : headers.lines())
    entries.push_back({{"name", name}, {"value", value}});
  return entries;
}

base::Value ToResponseParams(const net::HttpResponseHeaders& headers) {
  // The engine refuses an empty phrase with a code that it does not know.
  const std::string& phrase = headers.status_text();
  return {{"responseCode", headers.response_code()},
          {"responsePhrase", phrase.empty() ? " " : phrase},
          {"responseHeaders", ToEntries(headers)}};
}

}  // namespace

// Sends nothing after a release or a move, as both have cleared is_held_.
RequestPause::~RequestPause() { Fail(net::ERR_ABORTED); }

RequestPause& RequestPause::operator=(RequestPause&& other) noexcept {
  // Without this, assigning a pause to itself would abort the very request it holds.
  if (this == &other) return *this;
  // Must come before the members change, since Fail needs the old session and id.
  Fail(net::ERR_ABORTED);
  session_ = other.session_;
  id_ = other.id_;
  // Clearing the other's flag keeps its destructor from failing the request that now belongs here.
  // Its id and session are copied, so they can still be read there.
  is_held_ = std::exchange(other.is_held_, false);
  return *this;
}

// An earlier hold has to be released first, as its id is overwritten without a word to the engine.
void RequestPause::Hold(std::string id) {
  id_ = std::move(id);
  is_held_ = true;
}

bool RequestPause::IsOnSessionOf(const RequestPause& other) const {
  if (!session_ || !other.session_) return !session_ && !other.session_;
  // Two weak pointers are of one session if neither orders before the other. This holds even after
  // the session has gone, when lock() would give null for unrelated ones too.
  return !session_->owner_before(*other.session_) && !other.session_->owner_before(*session_);
}

void RequestPause::ContinueRequest(Response response, const net::HttpRequestHeaders* headers,
                                   const GURL& url) {
  base::Value params = base::Value::object();
  if (response == Response::kHold) params["interceptResponse"] = true;
  if (headers) params["headers"] = ToEntries(*headers);
  if (!url.is_empty()) params["url"] = url.spec();
  Release("Fetch.continueRequest", std::move(params));
}

void RequestPause::ContinueResponse(const net::HttpResponseHeaders* headers) {
  // Without headers only the request id is sent, and the response goes on with its own head.
  Release("Fetch.continueResponse", headers ? ToResponseParams(*headers) : base::Value());
}

// The body must be within kMaxBodySize on entry. Base64 makes four characters of three bytes, so
// 64 MiB take up about 85 MiB in the message.
void RequestPause::Fulfill(const net::HttpResponseHeaders& headers, std::string_view body) {
  base::Value params = ToResponseParams(headers);
  params["body"] = base::Base64Encode(body);
  Release("Fetch.fulfillRequest", std::move(params));
}

void RequestPause::Fail(int error) {
  // ERR_TIMED_OUT goes out as "TimedOut", while an error outside the table goes out as "Failed".
  const auto found = std::ranges::find(kReasons, error, &Reason::error);
  Release("Fetch.failRequest",
          {{"errorReason", found == std::end(kReasons) ? "Failed" : found->name}});
}

// Does not release the pause, which has to stay held until the answer is there. If the session has
// gone, `done` runs at once, before this returns; a reply without a body also gives nothing.
void RequestPause::GetResponseBody(std::function<void(std::optional<std::string>)> done) const {
  DevToolsSession* const session = this->session();
  if (!session) return done(std::nullopt);
  session->Send(
      "Fetch.getResponseBody", {{"requestId", id_}}, [done](const DevToolsSession::Reply& reply) {
        const auto body = base::Find<std::string>(reply.result, "body");
        const bool is_encoded = base::Find<bool>(reply.result, "base64Encoded").value_or(false);
        done(body && is_encoded ? base::Base64Decode(*body) : body);
      });
}

void RequestPause::Release(std::string_view method, base::Value params) {
  // The first decision wins: a Fail after Fulfill stops here. The flag is cleared even if the
  // session has gone and nothing can be sent.
  if (!std::exchange(is_held_, false)) return;
  params["requestId"] = id_;
  if (DevToolsSession* const session = this->session()) session->Send(method, std::move(params));
}

DevToolsSession* RequestPause::session() const {
  if (!session_) {
    // A pause may outlive the engine, so this does not assume that one is running.
    Engine* const engine = Engine::GetIfStarted();
    return engine ? &engine->browser_session() : nullptr;
  }
  return session_->lock().get();
}

bool IsResponsePause(const base::Value& params) {
  // A request that has not been sent yet has neither field.
  return params.contains("responseStatusCode") || params.contains("responseErrorReason");
}

net::HttpResponseHeaders ReadPausedResponse(const base::Value& params) {
  net::HttpResponseHeaders headers(base::Find<int>(params, "responseStatusCode").value_or(200),
                                   TextAt(params, "responseStatusText"));
  for (const base::Value& entry : base::At(params, "responseHeaders"))
    headers.Add(TextAt(entry, "name"), TextAt(entry, "value"));
  return headers;
}

int ErrorFromReason(std::string_view reason) {
  const auto found = std::ranges::find(kReasons, reason, &Reason::name);
  // "Failed" itself is not in the table and gets its meaning from this fallback, as do names
  // unknown here.
  return found == std::end(kReasons) ? net::ERR_FAILED : found->error;
}

}  // namespace content
