#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/base/lifetime.h"
#include "platform/net/auth.h"
#include "platform/net/connection_settings.h"
#include "platform/net/network_delegate.h"
#include "platform/net/url_request_job_factory.h"

namespace net {

class CookieStore;

// What the requests of one browser context have in common.
class URLRequestContext {
 public:
  // What the engine adds to a page's request, for the requests that no page makes.
  struct Identity {
    std::string user_agent;
    std::string accept_language;
    CookieStore* cookie_store = nullptr;
  };

  // Ways in besides the network delegate. Each slows the requests it sees, so set one only while
  // it is needed. As with the delegate, only a first answer to a waiting request counts.
  struct Hooks {
    // Holds every HTTPS request just before it is sent. A result other than OK fails it.
    std::function<void(const URLRequest&, std::function<void(int result)>)> secure_gate;
    // A server or proxy asks a page's request for credentials. Answering nothing refuses.
    std::function<void(const URLRequest&, const AuthChallengeInfo&, AuthCallback)> auth_required;
    // The engine is about to show a response in a frame, or to download it.
    std::function<void(const URLRequest&)> document_response;
  };

  URLRequestContext(std::unique_ptr<NetworkDelegate> network_delegate,
                    std::unique_ptr<URLRequestJobFactory> job_factory,
                    std::unique_ptr<ConnectionSettings> connection_settings,
                    std::function<Identity()> get_identity);
  // Abandons the requests that are under way, and runs what waits for changes.
  ~URLRequestContext();

  NetworkDelegate& network_delegate() const { return *network_delegate_; }
  URLRequestJobFactory& job_factory() const { return *job_factory_; }
  ConnectionSettings& connection_settings() const { return *connection_settings_; }
  Identity GetIdentity() const { return get_identity_(); }

  const Hooks& hooks() const { return hooks_; }
  // context.SetHook(&Hooks::secure_gate, function); null takes the hook away.
  template <typename Hook>
  void SetHook(Hook Hooks::*hook, std::type_identity_t<Hook> function) {
    hooks_.*hook = std::move(function);
    NotifyChanged();
  }

  // For the backend: runs when the delegate's interests, the handlers or the hooks have changed.
  // It calls `taken` when the engine acts on the change; a second call does nothing.
  using ChangeCallback = std::function<void(base::Task taken)>;
  void set_change_callback(ChangeCallback callback) { on_change_ = std::move(callback); }

  // Runs `task` once, when the engine acts on every change made so far (at once if it does
  // already), or when the context ends. Later changes do not hold it up.
  void WhenChangesTaken(base::Task task);

 private:
  friend class URLRequest;

  struct Waiting {
    uint64_t last_change;
    base::Task task;
  };

  void NotifyChanged();
  void ChangeTaken(uint64_t change);

  const std::unique_ptr<NetworkDelegate> network_delegate_;
  const std::unique_ptr<URLRequestJobFactory> job_factory_;
  const std::unique_ptr<ConnectionSettings> connection_settings_;
  const std::function<Identity()> get_identity_;
  Hooks hooks_;
  ChangeCallback on_change_;
  uint64_t last_change_ = 0;
  std::set<uint64_t> changes_under_way_;
  std::vector<Waiting> waiting_;
  std::set<URLRequest*> requests_;
  base::Lifetime lifetime_;
};

}  // namespace net
