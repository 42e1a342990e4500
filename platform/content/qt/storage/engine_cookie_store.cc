/*
 * Carries out cookie requests as DevTools Network commands sent through the profile, and turns the
 * replies back into net::Cookie. Operations wait in the queue, and their callbacks hold the Turn
 * until the engine has replied. Scheme, domain and expiry are dealt with before a command is made;
 * a cookie that fails these checks still takes its place in the queue, and answers false there.
 */
#include "platform/content/qt/storage/engine_cookie_store.h"

#include <QDateTime>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <algorithm>

#include "platform/base/strings.h"
#include "platform/base/task_runner.h"
#include "platform/content/qt/devtools/devtools_session.h"
#include "platform/content/qt/engine_profile.h"

namespace content {
namespace {

using Reply = DevToolsSession::Reply;
using Turn = OperationQueue::Turn;

// The protocol takes an earlier time for "no expiry", and overflows on a much later one.
constexpr double kEarliestExpiry = 1;
constexpr double kLatestExpiry = 253402300799;  // The end of the year 9999.

// Qt has the list of public suffixes, but lets only a jar consult it.
struct DomainRules : QNetworkCookieJar {
  bool Allow(const GURL& url, const std::string& domain) const {
    QNetworkCookie cookie;
    // With the leading dot the jar judges a cookie meant for subdomains too, so it refuses a bare
    // public suffix such as "co.uk".
    cookie.setDomain(QUrl::fromAce(domain.c_str()).prepend('.'));
    return validateCookie(cookie, QUrl(QString::fromStdString(url.GetOrigin().spec())));
  }
};

// The protocol trusts its client with any domain, so the rules for web sites are applied here.
std::optional<std::string> DomainFor(const GURL& url, std::string_view wanted) {
  // No domain asked for means a cookie for this host alone, which the missing dot expresses.
  if (wanted.empty()) return url.host();
  if (wanted.starts_with('.')) wanted.remove_prefix(1);
  const std::string domain = base::ToLowerAscii(wanted);
  // For shop.example.com, ".Example.com" becomes "example.com", passes the rules and returns
  // ".example.com", while "other.com" returns none. An IP address or a name without a dot, such as
  // "localhost", has to equal the host, and gives a cookie for that host alone. So does a host
  // that is itself a public suffix.
  const bool has_subdomains = !url.HostIsIPAddress() && domain.find('.') != domain.npos;
  if (has_subdomains && DomainRules().Allow(url, domain)) return "." + domain;
  if (domain == url.host()) return domain;
  return std::nullopt;
}

std::string PathFor(const GURL& url, const std::string& wanted) {
  if (wanted.starts_with('/')) return wanted;
  const std::string path = url.path();
  // Without a usable path, the URL's folder is taken: "/a/b" gives "/a". For "/a" the last slash
  // is at 0, and the minimum of 1 keeps "/".
  return path.substr(0, std::max<size_t>(path.rfind('/'), 1));
}

std::optional<base::Value> ToSetCookieParams(const GURL& url, const net::Cookie& cookie) {
  if (!url.is_valid() || !(url.SchemeIsHTTPOrHTTPS() || url.SchemeIsWSOrWSS())) return std::nullopt;
  // A secure cookie can be set only from an encrypted scheme.
  if (cookie.secure && !url.SchemeIsCryptographic()) return std::nullopt;
  const auto domain = DomainFor(url, cookie.domain);
  if (!domain) return std::nullopt;

  base::Value params{{"name", cookie.name},     {"value", cookie.value},
                     {"domain", *domain},       {"path", PathFor(url, cookie.path)},
                     {"secure", cookie.secure}, {"httpOnly", cookie.http_only}};
  // An expiry of 0 becomes 1, so the cookie is long expired instead of lasting for the session.
  // Without an expiry the field is left out, which makes a session cookie.
  if (cookie.expiry) params["expires"] = std::clamp(*cookie.expiry, kEarliestExpiry, kLatestExpiry);
  return params;
}

net::Cookie FromProtocol(const base::Value& cookie) {
  const auto text = [&](auto key) { return base::Find<std::string>(cookie, key).value_or(""); };
  const auto flag = [&](auto key) { return base::Find<bool>(cookie, key).value_or(false); };
  // The session flag decides; what `expires` holds for such a cookie is not read as a time.
  return {.name = text("name"),
          .value = text("value"),
          .domain = text("domain"),
          .path = text("path"),
          .secure = flag("secure"),
          .http_only = flag("httpOnly"),
          .expiry = flag("session") ? std::nullopt : base::Find<double>(cookie, "expires")};
}

net::Cookie FromQt(const QNetworkCookie& cookie) {
  net::Cookie result{.name = cookie.name().toStdString(),
                     .value = cookie.value().toStdString(),
                     .path = cookie.path().toStdString(),
                     .secure = cookie.isSecure(),
                     .http_only = cookie.isHttpOnly()};
  const QString domain = cookie.domain();
  // startsWith counts as 0 or 1 here, so just a leading dot is cut off. The ASCII form is what
  // DomainFor compares with the URL's host.
  result.domain = QUrl::toAce(domain.mid(domain.startsWith('.'))).toStdString();
  if (!cookie.isSessionCookie()) result.expiry = cookie.expirationDate().toSecsSinceEpoch();
  return result;
}

std::string_view SameSiteName(QNetworkCookie::SameSite policy) {
  switch (policy) {
    case QNetworkCookie::SameSite::None:
      return "None";
    case QNetworkCookie::SameSite::Lax:
      return "Lax";
    case QNetworkCookie::SameSite::Strict:
      return "Strict";
    default:
      // Write leaves `sameSite` out for an empty name, so the engine applies its own default.
      return "";
  }
}

}  // namespace

void EngineCookieStore::GetAllCookies(ListCallback done) {
  queue_.Add([=, this](const Turn& turn) {
    Read(std::nullopt, [turn, done](net::CookieList cookies) { done(std::move(cookies)); });
  });
}

void EngineCookieStore::GetCookiesForURL(const GURL& url, ListCallback done) {
  queue_.Add([=, this](const Turn& turn) {
    Read(url, [turn, done](net::CookieList cookies) { done(std::move(cookies)); });
  });
}

void EngineCookieStore::SetCookie(const GURL& url, const net::Cookie& cookie, SetCallback done) {
  // The engine lets only a secure cookie say that it goes to every site.
  Write(url, cookie, cookie.secure ? "None" : "", std::move(done));
}

void EngineCookieStore::SetCookieFromHeader(const GURL& url, const std::string& header,
                                            SetCallback done) {
  const auto parsed = QNetworkCookie::parseCookies(QByteArray::fromStdString(header));
  // Posted, so the callback never runs inside this call.
  if (parsed.empty()) return base::UiThread().PostTask([done] { done(false); });
  // Only the header's first cookie is set.
  Write(url, FromQt(parsed.front()), SameSiteName(parsed.front().sameSitePolicy()),
        std::move(done));
}

void EngineCookieStore::DeleteCookie(const GURL& url, const std::string& name,
                                     std::function<void()> done) {
  queue_.Add([=, this](const Turn& turn) {
    // One name can exist on several paths and domains, so each match is deleted by its own pair.
    // Every reply callback holds the turn.
    Read(url, lifetime_.Guard([=, this](const net::CookieList& cookies) {
      for (const net::Cookie& cookie : cookies) {
        if (cookie.name != name) continue;
        profile_.Send("Network.deleteCookies",
                      {{"name", name}, {"domain", cookie.domain}, {"path", cookie.path}},
                      [turn](const Reply&) {});
      }
    }));
  });
  // `done` gets an operation of its own behind the deletions. It needs no count of replies, and
  // runs too when nothing matched.
  queue_.Add([done](const Turn&) { base::UiThread().PostTask(done); });
}

void EngineCookieStore::Read(const std::optional<GURL>& url, ListCallback done) {
  const auto answer = [done = std::move(done)](const Reply& reply) {
    net::CookieList cookies;
    for (const base::Value& cookie : base::At(reply.result, "cookies"))
      cookies.push_back(FromProtocol(cookie));
    // The engine hands them over in no order.
    std::ranges::sort(cookies, {}, [](const net::Cookie& cookie) {
      // Longest path first, then name and domain: "/a/b" gives -4 and precedes "/" with -1. The
      // signed size matters, as a negated unsigned one would put an empty path first.
      return std::tuple(-std::ssize(cookie.path), std::string_view(cookie.name),
                        std::string_view(cookie.domain));
    });
    done(std::move(cookies));
  };
  if (url)
    profile_.Send("Network.getCookies", {{"urls", base::ListValue{url->spec()}}}, answer);
  else
    profile_.Send("Network.getAllCookies", base::Value::object(), answer);
}

void EngineCookieStore::Write(const GURL& url, const net::Cookie& cookie,
                              std::string_view same_site, SetCallback done) {
  auto params = ToSetCookieParams(url, cookie);
  if (params && !same_site.empty()) (*params)["sameSite"] = same_site;
  queue_.Add([=, this](const Turn& turn) {
    // The refusal is reported from within the turn, so it keeps its order among the other
    // operations.
    if (!params) return base::UiThread().PostTask([done] { done(false); });
    profile_.Send("Network.setCookie", *params, [turn, done](const Reply& reply) {
      // A reply without `success`, as after a failed command, counts as a failure.
      done(base::Find<bool>(reply.result, "success").value_or(false));
    });
  });
}

}  // namespace content
