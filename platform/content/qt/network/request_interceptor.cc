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

base::Value Pattern(std::string_view wildcard) {
  return {{"urlPattern", base::Join(base::Split(wildcard, "?"), "\\?")}};
}

void AddPatterns(const net::URLRequestContext& context, std::set<base::Value>& patterns) {
  const net::URLRequestContext::Hooks& hooks = context.hooks();
  const bool wants_all = context.network_delegate().interests().requests;
  if (wants_all)
    patterns.insert({Pattern("file:*"), Pattern(std::string(kPrivilegedAlias) + "/*")});
  if (wants_all || hooks.auth_required) patterns.insert(Pattern("http:*"));
  if (wants_all || hooks.auth_required || hooks.secure_gate) patterns.insert(Pattern("https:*"));
  if (hooks.document_response)
    patterns.insert(base::Value{{"urlPattern", "http*"}, {"resourceType", "Document"}});
  for (const std::string& wildcard : context.job_factory().GetWildcards())
    patterns.insert(Pattern(wildcard));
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
      browser.On("Fetch.requestPaused", std::bind_front(&RequestInterceptor::OnPaused, this)),
      browser.On("Fetch.authRequired", std::bind_front(&RequestInterceptor::OnAuthRequired, this)),
  };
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
}

void RequestInterceptor::ReconnectRenderers(const EngineProfile& profile,
                                            const base::Task& answered) {
  for (const auto& [target, its_profile] : targets_) {
    if (its_profile == &profile) FetchPatterns::Of(*target).Resend(answered);
  }
}

void RequestInterceptor::RemoveProfile(EngineProfile& profile) {
  profile.context().GetRequestContext().set_change_callback(nullptr);
  profiles_.erase(&profile);
  owners_.RemoveProfile(profile);
  AbortIf([&](const InterceptedRequest& request) { return request.owner().profile == &profile; });
}

void RequestInterceptor::UpdatePatterns(base::Task answered) {
  // Only a page that began with the domain enabled can ever be intercepted, so there is always a
  // pattern, if only one that matches nothing.
  std::set<base::Value> patterns;
  bool handles_auth = false;
  for (const EngineProfile* profile : profiles_) {
    const net::URLRequestContext& context = profile->context().GetRequestContext();
    AddPatterns(context, patterns);
    handles_auth |= context.hooks().auth_required != nullptr;
  }
  if (patterns.empty()) patterns.insert(Pattern(":"));

  base::Value settings{{"patterns", patterns}, {"handleAuthRequests", handles_auth}};
  if (settings == fetch_settings_) return;
  fetch_settings_ = std::move(settings);
  DevToolsSession::ReplyCallback done;
  if (answered)
    done = [answered = std::move(answered)](const DevToolsSession::Reply&) { answered(); };
  engine_.browser_session().Send("Fetch.enable", fetch_settings_, std::move(done));
}

void RequestInterceptor::TargetAttached(DevToolsTarget& target) {
  owners_.AddTarget(target);
  if (const auto owner = owners_.FindNow(target.id())) targets_[&target] = owner->profile;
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

  // A document that leaves its process takes its requests along without a report.
  target.On("Page.frameNavigated", [this](const base::Value& params) {
    const base::Value& frame = base::At(params, "frame");
    const auto found = last_navigations_.find(TextAt(frame, "id"));
    if (found == last_navigations_.end() || found->second.key != TextAt(frame, "loaderId")) return;
    AbortIf([&](const InterceptedRequest& request) {
      return request.is_reported() && request.owner().top_id == found->first &&
             request.request().identifier() < found->second.identifier;
    });
  });
}

void RequestInterceptor::OnPaused(const base::Value& params) {
  const std::string key = KeyOf(params);
  if (const auto found = requests_.find(key); found != requests_.end())
    return found->second->OnPausedAgain(params);

  const std::string pause_id = TextAt(params, "requestId");
  // A body that breaks off pauses its request again, long after we have let go of it.
  if (params.contains("responseErrorReason")) return RequestPause(pause_id).ContinueResponse();
  if (IsResponsePause(params)) return RequestPause(pause_id).Fail(net::ERR_ABORTED);

  const std::string frame_id = TextAt(params, "frameId");
  if (const auto owner = owners_.FindNow(frame_id)) return Intercept(key, *owner, params);
  owners_.Find(frame_id, [=, this](const std::optional<RequestOwner>& owner) {
    // Without an owner there is no telling whose listeners would have had a say.
    owner ? Intercept(key, *owner, params) : RequestPause(pause_id).Fail(net::ERR_ABORTED);
  });
}

void RequestInterceptor::Intercept(const std::string& key, const RequestOwner& owner,
                                   const base::Value& params) {
  DevToolsTarget* const reporter = FindReporter(owner.frame_id);
  if (!reporter || !PausedUpload::MayBeMissing(params)) return StartRequest(key, owner, params);
  const auto start = [this, key, owner](base::Value completed) {
    const auto reading = uploads_.extract(key);
    if (profiles_.contains(owner.profile)) StartRequest(key, owner, completed);
  };
  uploads_[key] = std::make_unique<PausedUpload>(reporter->session(), params, start);
}

void RequestInterceptor::StartRequest(const std::string& key, const RequestOwner& owner,
                                      const base::Value& params) {
  auto intercepted =
      std::make_unique<InterceptedRequest>(owner, params, [this, key] { requests_.erase(key); });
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
    for (const auto& [target, profile] : targets_) {
      if (target->id() == id) return target;
    }
    if (!frame || !frame->parent) return nullptr;
    frame = frame->parent;
    id = frame->id;
  }
}

void RequestInterceptor::OnAuthRequired(const base::Value& params) {
  const std::string id = TextAt(params, "requestId");
  // The engine takes no second answer, and none for a request that has ended.
  const auto answer = [id](const std::optional<net::AuthCredentials>& credentials) {
    if (Engine* const engine = Engine::GetIfStarted()) {
      engine->browser_session().Send(
          "Fetch.continueWithAuth",
          {{"requestId", id}, {"authChallengeResponse", ToAuthResponse(credentials)}});
    }
  };
  const auto found = std::ranges::find_if(
      requests_, [&](const auto& entry) { return entry.second->pause_id() == id; });
  if (found == requests_.end()) return answer(std::nullopt);

  InterceptedRequest& asked = *found->second;
  asked.OnLoginAsked();
  const auto hook = asked.owner().profile->context().GetRequestContext().hooks().auth_required;
  if (!hook) return answer(std::nullopt);
  hook(asked.request(), ToChallenge(base::At(params, "authChallenge")), answer);
}

void RequestInterceptor::AbortIf(const std::function<bool(const InterceptedRequest&)>& matches) {
  std::erase_if(requests_, [&](const auto& entry) { return matches(*entry.second); });
}

}  // namespace content
