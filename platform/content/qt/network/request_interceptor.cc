#include "platform/content/qt/network/request_interceptor.h"

#include "platform/base/strings.h"
#include "platform/content/browser_context.h"
#include "platform/content/custom_schemes.h"
#include "platform/content/qt/conversions.h"
#include "platform/content/qt/engine.h"
#include "platform/content/qt/engine_profile.h"
#include "platform/content/qt/network/fetch_patterns.h"
#include "platform/content/qt/network/profile_interceptor.h"
#include "platform/content/qt/network/scheme_handler.h"
#include "platform/content/qt/page/engine_page.h"
#include "platform/content/qt/page/frame_tree.h"
#include "platform/content/qt/privileged/privileged_url.h"
#include "platform/net/url_request_context.h"

namespace content {
namespace {

// Runs its task at its end, as user data with its owner's.
struct Farewell {
  static constexpr std::string_view kUserDataKey = "RequestInterceptor";

  explicit Farewell(base::Task task) : task(std::move(task)) {}
  ~Farewell() { task(); }

  const base::Task task;
};

// Runs its task as the page goes, while the engine still has it: the engine lets a page's held
// requests go on when it ends.
class PageFarewell final : public WebContentsObserver {
 public:
  static constexpr std::string_view kUserDataKey = "RequestInterceptor";

  PageFarewell(EnginePage& page, base::Task task)
      : WebContentsObserver(&page), task_(std::move(task)) {}

 private:
  void WebContentsDestroyed() override { task_(); }

  const base::Task task_;
};

using Pattern = FetchPatterns::Pattern;

// What the profile's hooks and jobs need to see of a target's requests.
std::vector<Pattern> PatternsOf(const net::URLRequestContext& context) {
  const net::URLRequestContext::Hooks& hooks = context.hooks();
  const bool wants_all = context.network_delegate().interests().requests;
  std::vector<std::string> wildcards;
  if (wants_all) wildcards = {"file:*", std::string(kPrivilegedAlias) + "/*"};
  if (wants_all || hooks.auth_required) wildcards.push_back("http:*");
  if (wants_all || hooks.auth_required || hooks.secure_gate) wildcards.push_back("https:*");
  std::ranges::move(context.job_factory().GetWildcards(), std::back_inserter(wildcards));
  std::vector<Pattern> patterns;
  for (std::string& wildcard : wildcards) patterns.push_back({.url = std::move(wildcard)});
  if (hooks.document_response) patterns.push_back({.url = "http*", .resource_type = "Document"});
  return patterns;
}

// Only a document of the same scheme asks for a file.
bool IsForFiles(const Pattern& pattern) { return pattern.url.starts_with("file:"); }

// Whether a document of the URL may ask for files. The engine refuses that to web pages.
bool MayAskForFiles(const GURL& url) {
  return url.is_valid() && !url.SchemeIsHTTPOrHTTPS() && !url.SchemeIs("about") &&
         !url.SchemeIs("data") && !url.SchemeIs("javascript");
}

// The same for all hops of a request.
std::string KeyOf(const base::Value& paused) {
  if (const auto network_id = base::Find<std::string>(paused, "networkId")) return *network_id;
  const std::string hop_id = TextAt(paused, "requestId");
  return hop_id.substr(0, hop_id.rfind('.'));
}

base::Value ToAuthResponse(const std::optional<net::AuthCredentials>& credentials) {
  if (!credentials) return {{"response", "CancelAuth"}};
  return {{"response", "ProvideCredentials"},
          {"username", credentials->username},
          {"password", credentials->password}};
}

net::AuthChallengeInfo ToChallenge(const base::Value& challenge) {
  const GURL origin = UrlAt(challenge, "origin");
  return {.is_proxy = TextAt(challenge, "source") == "Proxy",
          .scheme = TextAt(challenge, "scheme"),
          .host = origin.HostNoBrackets(),
          .port = origin.EffectiveIntPort(),
          .realm = TextAt(challenge, "realm")};
}

}  // namespace

RequestInterceptor::RequestInterceptor(Engine& engine) : engine_(engine), owners_(engine) {
  RegisterCustomSchemes();
  DevToolsSession& browser = engine.browser_session();
  subscriptions_ = {
      browser.On("Fetch.requestPaused",
                 [this](const base::Value& params) {
                   RequestPause pause(TextAt(params, "requestId"));
                   OnPaused(nullptr, params, pause);
                 }),
      browser.On("Fetch.authRequired",
                 [this](const base::Value& params) { OnAuthRequired(nullptr, params); }),
  };
}

void RequestInterceptor::WillNavigate(const GURL& url) {
  if (has_file_documents_ || !MayAskForFiles(url)) return;
  has_file_documents_ = true;
  UpdatePatterns(nullptr);
}

void RequestInterceptor::ClearRendererCaches() {
  for (const EngineProfile* profile : profiles_) {
    for (EnginePage* page : profile->pages()) {
      // Switching a renderer's cache off empties it.
      for (DevToolsTarget* target : page->GetFrameTargets()) {
        for (const bool is_off : {true, false})
          target->session().Send("Network.setCacheDisabled", {{"cacheDisabled", is_off}});
      }
    }
  }
}

void RequestInterceptor::ProfileCreated(EngineProfile& profile) {
  profiles_.insert(&profile);
  profile.SetUserData(std::make_unique<Farewell>([this, &profile] { RemoveProfile(profile); }));

  net::URLRequestContext& context = profile.context().GetRequestContext();
  profile.SetUserData(std::make_unique<SchemeHandler>(profile));
  profile.SetUserData(std::make_unique<ProfileInterceptor>(profile, context));
  context.set_change_callback(
      [this, &profile](base::Task taken) { UpdateProfile(profile, std::move(taken)); });
  UpdateProfile(profile, [] {});
}

void RequestInterceptor::PageCreated(EnginePage& page) {
  page.SetUserData(std::make_unique<PageFarewell>(page, [this, &page] {
    const std::string id = page.target().id();
    AbortIf([&](const InterceptedRequest& request) {
      return request.is_reported() && request.owner().top_id == id;
    });
  }));
}

void RequestInterceptor::UpdateProfile(EngineProfile& profile, base::Task taken) {
  // Each answer lets go of its share, and the last one tells.
  const auto farewell = std::make_shared<Farewell>(std::move(taken));
  const base::Task answered = [farewell] {};

  const net::URLRequestContext& context = profile.context().GetRequestContext();
  if (profile.GetUserData<SchemeHandler>()->SetSchemes(context.job_factory().GetCustomSchemes()))
    ReconnectRenderers(profile, answered);
  const bool wants_all = context.network_delegate().interests().requests;
  profile.GetUserData<ProfileInterceptor>()->ReviewWebSockets(wants_all);
  UpdatePatterns(answered);
  for (auto& [target, state] : targets_) {
    if (state.profile == &profile) Bridge(*target, answered);
  }
}

void RequestInterceptor::ReconnectRenderers(const EngineProfile& profile,
                                            const base::Task& answered) {
  for (const auto& [target, state] : targets_) {
    if (state.profile == &profile) FetchPatterns::Of(*target).Resend(answered);
  }
}

void RequestInterceptor::RemoveProfile(EngineProfile& profile) {
  profile.context().GetRequestContext().set_change_callback(nullptr);
  profiles_.erase(&profile);
  owners_.RemoveProfile(profile);
  AbortIf([&](const InterceptedRequest& request) { return request.owner().profile == &profile; });
}

// The browser's session pauses the requests of every document that begins once it asks for any,
// and of none that began before, so it asks only once a request could fit: it would relay each one
// of every page. Its patterns for files wait for a document that may ask for one.
void RequestInterceptor::UpdatePatterns(base::Task answered) {
  std::set<base::Value> patterns;
  bool handles_auth = false;
  for (const EngineProfile* profile : profiles_) {
    const net::URLRequestContext& context = profile->context().GetRequestContext();
    for (const Pattern& pattern : PatternsOf(context)) {
      if (has_file_documents_ || !IsForFiles(pattern)) patterns.insert(pattern.ToParams());
    }
    handles_auth |= context.hooks().auth_required != nullptr;
  }
  if (patterns.empty() && fetch_settings_.is_null()) return;
  // Turned off, the domain would let go of the documents that it has.
  if (patterns.empty()) patterns.insert(Pattern{.url = ":"}.ToParams());

  base::Value settings{{"patterns", patterns}, {"handleAuthRequests", handles_auth}};
  if (settings == fetch_settings_) return;
  const bool is_first = fetch_settings_.is_null();
  fetch_settings_ = std::move(settings);
  engine_.browser_session().Send(
      "Fetch.enable", fetch_settings_,
      [this, is_first, answered = std::move(answered)](const DevToolsSession::Reply&) {
        // A document that begins from now on has the browser's patterns, though its target may
        // have begun before.
        if (is_first) is_browser_on_ = true;
        if (answered) answered();
      });
  if (is_first) {
    for (auto& [target, state] : targets_) Bridge(*target, nullptr);
  }
}

// A target's documents that began before the browser's session paused anything have their own
// session pause what the profile has a use for, from then to their end. The engine relays every
// request of a target whose session asks for any.
void RequestInterceptor::Bridge(DevToolsTarget& target, const base::Task& answered) {
  TargetState& state = targets_.at(&target);
  std::vector<Pattern> patterns;
  if (state.is_bridged) patterns = PatternsOf(state.profile->context().GetRequestContext());
  const EngineFrame* const frame = engine_.FindFrame(target.id());
  if (!has_file_documents_ || !frame || !MayAskForFiles(frame->url))
    std::erase_if(patterns, IsForFiles);
  FetchPatterns& fetch = FetchPatterns::Of(target);
  const bool handles_logins =
      !patterns.empty() &&
      state.profile->context().GetRequestContext().hooks().auth_required != nullptr;
  if (handles_logins != fetch.handles_logins()) {
    fetch.HandleLogins(!handles_logins ? FetchPatterns::Login()
                                       : [this, &target](const base::Value& params) {
                                           OnAuthRequired(&target, params);
                                         });
  }
  fetch.Set(FetchPatterns::User::kNetwork, std::move(patterns),
            std::bind_front(&RequestInterceptor::OnPaused, this, &target), answered);
}

void RequestInterceptor::TargetAttached(DevToolsTarget& target) {
  owners_.AddTarget(target);
  if (const auto owner = owners_.FindNow(target.id())) {
    // The browser's session has told the engine what to pause before it resumes a page of ours,
    // if it had anything to tell.
    const bool is_covered = is_browser_on_ || (!fetch_settings_.is_null() &&
                                               target.type() == DevToolsTarget::Type::kPage);
    // A dedicated worker's requests are its page's.
    const bool has_fetch =
        target.has_frames() || target.type() == DevToolsTarget::Type::kServiceWorker;
    targets_[&target] = {owner->profile, !is_covered && has_fetch};
    Bridge(target, nullptr);
  }
  if (!target.has_frames()) {
    target.session().Send("Network.enable", {{"maxTotalBufferSize", PausedUpload::kMaxSize},
                                             {"maxResourceBufferSize", PausedUpload::kMaxSize}});
  }

  const auto forward = [&](const char* event, auto handler) {
    target.On(event, [this, handler](const base::Value& params) {
      const auto found = requests_.find(TextAt(params, "requestId"));
      if (found != requests_.end()) handler(*found->second, params);
    });
  };
  forward("Network.requestWillBeSent", [](InterceptedRequest& request, const base::Value& params) {
    if (params.contains("redirectResponse")) request.OnResponseTaken(params["redirectResponse"]);
  });
  forward("Network.responseReceivedExtraInfo", std::mem_fn(&InterceptedRequest::OnRawResponse));
  forward("Network.responseReceived", [](InterceptedRequest& request, const base::Value& params) {
    request.OnResponseTaken(base::At(params, "response"));
  });
  forward("Network.loadingFinished",
          [](InterceptedRequest& request, const base::Value&) { request.OnEnded(net::OK); });
  forward("Network.loadingFailed", [](InterceptedRequest& request, const base::Value& params) {
    request.OnEnded(net::ErrorFromString(TextAt(params, "errorText")));
  });

  if (target.has_frames()) WatchNavigations(target);
  // Nothing more is reported of what a target had under way.
  target.SetUserData(std::make_unique<Farewell>([this, &target, id = target.id()] {
    targets_.erase(&target);
    owners_.RemoveTarget(id);
    last_navigations_.erase(id);
    AbortIf([&](const InterceptedRequest& request) {
      const RequestOwner& owner = request.owner();
      return request.is_reported() &&
             (owner.top_id == id ||
              (owner.frame_id == id && !request.request().info().is_for_document()));
    });
  }));
}

void RequestInterceptor::WatchNavigations(DevToolsTarget& target) {
  target.On("Network.requestWillBeSent", [this, &target](const base::Value& params) {
    if (base::At(params, "type") != "Document") return;
    SchemeHandler& scheme_handler = *target.page()->profile().GetUserData<SchemeHandler>();
    if (!scheme_handler.Serves(UrlAt(base::At(params, "request"), "url"))) return;
    if (const auto owner = owners_.FindNow(TextAt(params, "frameId")))
      scheme_handler.ExpectNavigation(owner->DescribeRequest(params));
  });

  target.On("Page.frameNavigated", [this, &target](const base::Value& params) {
    const base::Value& frame = base::At(params, "frame");
    if (TextAt(frame, "id") == target.id() && is_browser_on_) {
      const auto state = targets_.find(&target);
      if (state != targets_.end() && std::exchange(state->second.is_bridged, false))
        Bridge(target, nullptr);
    }

    // A document that leaves its process takes its requests along without a report.
    const auto found = last_navigations_.find(TextAt(frame, "id"));
    if (found == last_navigations_.end() || found->second.key != TextAt(frame, "loaderId")) return;
    AbortIf([&](const InterceptedRequest& request) {
      return request.is_reported() && request.owner().top_id == found->first &&
             request.request().identifier() < found->second.identifier;
    });
  });
}

void RequestInterceptor::OnPaused(DevToolsTarget* target, const base::Value& params,
                                  RequestPause& pause) {
  const std::string key = KeyOf(params);
  if (const auto found = requests_.find(key); found != requests_.end()) {
    // A document's own session pauses it before the browser's does.
    if (found->second->pause().IsOnSessionOf(pause))
      return found->second->OnPausedAgain(params, pause);
    return IsResponsePause(params) ? pause.ContinueResponse()
                                   : pause.ContinueRequest(RequestPause::Response::kLetPass);
  }

  // A body that breaks off pauses its request again, long after we have let go of it.
  if (params.contains("responseErrorReason")) return pause.ContinueResponse();
  if (IsResponsePause(params)) {
    // Unless another user of the target's session has asked for it.
    if (target && FetchPatterns::Of(*target).IsWanted(params, FetchPatterns::User::kNetwork))
      return;
    return pause.Fail(net::ERR_ABORTED);
  }

  const std::string frame_id = TextAt(params, "frameId");
  auto held = std::make_shared<RequestPause>(std::move(pause));
  if (const auto owner = owners_.FindNow(frame_id)) return Intercept(key, *owner, params, held);
  owners_.Find(frame_id, [=, this](const std::optional<RequestOwner>& owner) {
    // Without an owner there is no telling whose listeners would have had a say.
    if (owner) Intercept(key, *owner, params, held);
  });
}

void RequestInterceptor::Intercept(const std::string& key, const RequestOwner& owner,
                                   const base::Value& params,
                                   const std::shared_ptr<RequestPause>& pause) {
  DevToolsTarget* const reporter = FindReporter(owner.frame_id);
  if (!reporter || !PausedUpload::MayBeMissing(params))
    return StartRequest(key, owner, params, std::move(*pause));
  const auto start = [this, key, owner, pause](base::Value completed) {
    const auto reading = uploads_.extract(key);
    if (profiles_.contains(owner.profile)) StartRequest(key, owner, completed, std::move(*pause));
  };
  uploads_[key] = std::make_unique<PausedUpload>(reporter->session(), params, start);
}

void RequestInterceptor::StartRequest(const std::string& key, const RequestOwner& owner,
                                      const base::Value& params, RequestPause pause) {
  auto intercepted = std::make_unique<InterceptedRequest>(owner, params, std::move(pause),
                                                          [this, key] { requests_.erase(key); });
  const net::URLRequest& request = intercepted->request();
  if (request.info().resource_type == net::ResourceType::kMainFrame)
    last_navigations_[owner.top_id] = {key, request.identifier()};
  requests_[key] = std::move(intercepted);
}

// The target whose Network domain tells of the frame's requests: that of the frame, or of the
// nearest frame above it that has one of its own.
DevToolsTarget* RequestInterceptor::FindReporter(const std::string& frame_id) const {
  const EngineFrame* frame = Engine::Get().FindFrame(frame_id);
  for (std::string id = frame_id;;) {
    for (const auto& [target, state] : targets_) {
      if (target->id() == id) return target;
    }
    if (!frame || !frame->parent) return nullptr;
    frame = frame->parent;
    id = frame->id;
  }
}

void RequestInterceptor::OnAuthRequired(DevToolsTarget* target, const base::Value& params) {
  const std::string id = TextAt(params, "requestId");
  // The engine takes no second answer, and none for a request that has ended.
  const auto answer = [id, target = target ? target->GetWeakPtr() : std::weak_ptr<DevToolsTarget>(),
                       is_browsers = !target](const base::Value& response) {
    const base::Value params{{"requestId", id}, {"authChallengeResponse", response}};
    if (is_browsers) {
      if (Engine* const engine = Engine::GetIfStarted())
        engine->browser_session().Send("Fetch.continueWithAuth", params);
    } else if (!target.expired()) {
      target.lock()->session().Send("Fetch.continueWithAuth", params);
    }
  };
  const auto found = std::ranges::find_if(
      requests_, [&](const auto& entry) { return entry.second->pause_id() == id; });
  // The browser's session is asked first, and then the session of a document that began before,
  // which may hold the request.
  const bool may_be_bridged =
      std::ranges::any_of(targets_, [](const auto& entry) { return entry.second.is_bridged; });
  if (found == requests_.end() && !target && may_be_bridged)
    return answer({{"response", "Default"}});
  if (found == requests_.end()) return answer(ToAuthResponse(std::nullopt));
  InterceptedRequest& asked = *found->second;

  asked.OnLoginAsked();
  const auto hook = asked.owner().profile->context().GetRequestContext().hooks().auth_required;
  if (!hook) return answer(ToAuthResponse(std::nullopt));
  hook(asked.request(), ToChallenge(base::At(params, "authChallenge")),
       [answer](const std::optional<net::AuthCredentials>& credentials) {
         answer(ToAuthResponse(credentials));
       });
}

void RequestInterceptor::AbortIf(const std::function<bool(const InterceptedRequest&)>& matches) {
  std::erase_if(requests_, [&](const auto& entry) { return matches(*entry.second); });
}

}  // namespace content
