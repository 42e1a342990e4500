/*
 * Offers one profile's cookies through net::CookieStore, in the order of a queue given from
 * outside. The getters and DeleteCookie start from Read, and both setters end in Write.
 */
#pragma once

#include "platform/base/values.h"
#include "platform/content/qt/storage/operation_queue.h"
#include "platform/net/cookie_store.h"

namespace content {

class EngineProfile;

// The engine's cookie jar of one profile.
class EngineCookieStore : public net::CookieStore {
 public:
  EngineCookieStore(EngineProfile& profile, OperationQueue& queue)
      : profile_(profile), queue_(queue) {}

  // net::CookieStore:
  void GetAllCookies(ListCallback done) override;
  void GetCookiesForURL(const GURL& url, ListCallback done) override;
  void SetCookie(const GURL& url, const net::Cookie& cookie, SetCallback done) override;
  void SetCookieFromHeader(const GURL& url, const std::string& header, SetCallback done) override;
  void DeleteCookie(const GURL& url, const std::string& name, std::function<void()> done) override;

 private:
  // Of all URLs when there is none.
  void Read(const std::optional<GURL>& url, ListCallback done);
  // An empty `same_site` leaves the policy out of the command.
  void Write(const GURL& url, const net::Cookie& cookie, std::string_view same_site,
             SetCallback done);

  // The profile and the queue are held by reference, so both must outlive the store.
  EngineProfile& profile_;
  OperationQueue& queue_;
  base::Lifetime lifetime_;
};

}  // namespace content
