#pragma once

#include <string>

#include "platform/content/web_contents_observer.h"
#include "platform/net/auth.h"

namespace ostrel {

// Carries one demand for credentials to the application, and the first answer back.
class LoginHandler : private content::WebContentsObserver {
 public:
  LoginHandler(net::AuthChallengeInfo auth_info, content::WebContents* page, net::AuthCallback done)
      : WebContentsObserver(page), auth_info_(std::move(auth_info)), done_(std::move(done)) {}

  const net::AuthChallengeInfo& auth_info() const { return auth_info_; }
  // Null when no page made the request, or the page has gone.
  content::WebContents* GetWebContents() const { return web_contents(); }

  void Login(std::string username, std::string password) {
    Answer(net::AuthCredentials{std::move(username), std::move(password)});
  }
  void CancelAuth() { Answer(std::nullopt); }

 private:
  void Answer(std::optional<net::AuthCredentials> credentials) {
    if (const net::AuthCallback done = std::exchange(done_, nullptr)) done(std::move(credentials));
  }

  const net::AuthChallengeInfo auth_info_;
  net::AuthCallback done_;
};

}  // namespace ostrel
