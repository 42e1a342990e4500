#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "platform/base/lifetime.h"
#include "platform/base/supports_user_data.h"
#include "platform/content/qt/devtools/devtools_session.h"

namespace content {

class EnginePage;

// Something that runs scripts in a renderer, and our session with it. What a feature keeps about
// a target belongs in its user data, which goes when the target does.
class DevToolsTarget : public base::SupportsUserData {
 public:
  enum class Type {
    kPage,
    kFrame,  // A frame that is not in its parent's process.
    kWorker,
    kSharedWorker,
    kServiceWorker,
    kOther,
  };

  DevToolsTarget(DevToolsChannel& channel, Type type, EnginePage* page)
      : type_(type), page_(page), session_(channel) {}
  ~DevToolsTarget() { ClearUserData(); }

  Type type() const { return type_; }
  bool has_frames() const { return type_ == Type::kPage || type_ == Type::kFrame; }
  // Also the id of the target's top frame. A page's is empty until it is attached.
  const std::string& id() const { return id_; }
  // The same for all targets of one profile.
  const std::string& browser_context_id() const { return browser_context_id_; }
  // The top frame whose script opened the page, if one did.
  const std::string& opener_id() const { return opener_id_; }
  // False also for a page that a script opened with "noopener".
  bool can_access_opener() const { return can_access_opener_; }
  // Outlives the target. Null for workers that pages share.
  EnginePage* page() const { return page_; }
  DevToolsSession& session() { return session_; }

  // Listens for as long as the target lives.
  void On(std::string event, DevToolsSession::Listener listener) {
    subscriptions_.push_back(session_.On(std::move(event), std::move(listener)));
  }

  // Its remote frames and workers, by session id.
  using Children = std::map<std::string, std::unique_ptr<DevToolsTarget>>;
  const Children& children() const { return children_; }

  std::weak_ptr<DevToolsTarget> GetWeakPtr() { return lifetime_.Weak(this); }

 private:
  friend class TargetRegistry;

  // Forgets what was set up for the target that the engine had, so that it can be paired with the
  // one that replaces it. What its page set up before it first attached stays.
  void Renew() {
    session_.Close();
    ClearUserData();
    children_.clear();
    subscriptions_.resize(std::min(subscriptions_.size(), lasting_subscriptions_));
    id_.clear();
  }

  const Type type_;
  EnginePage* const page_;
  std::string id_;
  std::string browser_context_id_;
  std::string opener_id_;
  bool can_access_opener_ = false;
  DevToolsSession session_;
  std::vector<DevToolsSession::Subscription> subscriptions_;
  size_t lasting_subscriptions_ = 0;
  bool is_set_up_ = false;
  Children children_;
  base::Lifetime lifetime_;
};

}  // namespace content
