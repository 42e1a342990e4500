#pragma once

#include <optional>

#include "platform/content/access_token_store.h"

namespace ostrel {

// Names one location service, with no token, asked through the default session. The service is
// `GOOGLE_API_ENDPOINT` followed by `GOOGLE_API_KEY`, as the environment gives them: none is built
// in, as a key in the executable would be no secret.
class OstrelAccessTokenStore : public content::AccessTokenStore {
 public:
  // None unless both are set, and they make an http or https URL.
  static std::optional<GURL> GetServiceURL();

  explicit OstrelAccessTokenStore(GURL service_url) : service_url_(std::move(service_url)) {}

  void LoadAccessTokens(LoadAccessTokensCallback done) override;
  // Tokens are never kept.
  void SaveAccessToken(const GURL& server_url, const std::string& token) override {}

 private:
  const GURL service_url_;
};

}  // namespace ostrel
