#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/gurl.h"

namespace net {

struct Cookie {
  std::string name;
  std::string value;
  std::string domain;  // With a leading dot when it goes to subdomains too.
  std::string path;
  bool secure = false;
  bool http_only = false;
  std::optional<double> expiry;  // Seconds since 1970; none for a session cookie.
};

using CookieList = std::vector<Cookie>;

// The cookies of one browser context, HTTP-only and same-site ones included. Operations take effect
// in the order they are asked for, and each answers once, from a later task.
class CookieStore {
 public:
  using ListCallback = std::function<void(CookieList)>;
  using SetCallback = std::function<void(bool stored)>;

  virtual ~CookieStore() = default;

  virtual void GetAllCookies(ListCallback done) = 0;
  // The cookies that a request for `url` carries, in the order of its Cookie header.
  virtual void GetCookiesForURL(const GURL& url, ListCallback done) = 0;

  // Stores the cookie if `url` may set it. An empty domain or path is taken from `url`.
  virtual void SetCookie(const GURL& url, const Cookie& cookie, SetCallback done) = 0;
  // The same for the value of a Set-Cookie header.
  virtual void SetCookieFromHeader(const GURL& url, const std::string& header,
                                   SetCallback done) = 0;

  // Deletes the cookies of that name that a request for `url` carries.
  virtual void DeleteCookie(const GURL& url, const std::string& name,
                            std::function<void()> done) = 0;
};

}  // namespace net
