/*
 * Works out which profile and page stand behind a request when the engine names only a frame or
 * worker id, and turns the engine's parameters into a net::RequestInfo. Attached targets and their
 * child frames are put into recent_ by Remember, which FindNow reads before it tries the engine's
 * own frames. When FindNow has no answer, Find queues the callback and asks the engine; whichever
 * comes first, a Remember for that id or the deadline, settles the search through EndSearch.
 */
#include "platform/content/qt/network/request_owners.h"

#include "platform/base/strings.h"
#include "platform/content/qt/conversions.h"
#include "platform/content/qt/engine.h"
#include "platform/content/qt/page/engine_page.h"
#include "platform/content/qt/page/resource_tracker.h"
#include "platform/content/qt/privileged/privileged_url.h"

namespace content {
namespace {

constexpr size_t kRememberedFrames = 2048;
constexpr std::chrono::seconds kPatience{10};

// An entry whose bytes are absent still yields an element, made from nullopt, so the count of
// elements matches that of the entries.
std::vector<net::UploadElement> ReadUpload(const base::Value& request) {
  std::vector<net::UploadElement> upload;
  for (const base::Value& entry : base::At(request, "postDataEntries")) {
    const auto encoded = base::Find<std::string>(entry, "bytes");
    upload.push_back(encoded ? base::Base64Decode(*encoded) : std::nullopt);
  }
  // The engine can say that there is a body without giving any of it; one empty element keeps that
  // fact.
  if (upload.empty() && IsTrueAt(request, "hasPostData")) upload.emplace_back();
  return upload;
}

// A new document's first requests overtake the news that it has committed.
GURL GetDocumentURL(EnginePage& page) {
  // Until response headers arrive, requests still belong to the old document, so only then does
  // the pending navigation's URL count.
  const auto& navigation = page.frames().main_frame().load.navigation;
  return navigation && navigation->response_headers ? navigation->url()
                                                    : page.GetLastCommittedURL();
}

}  // namespace

net::RequestInfo RequestOwner::DescribeRequest(const base::Value& params) const {
  const base::Value& request = base::At(params, "request");
  // Network.requestWillBeSent calls it "type", Fetch.requestPaused "resourceType".
  const std::string type = TextAt(params, params.contains("type") ? "type" : "resourceType");
  // The protocol splits off the fragment with its hash sign, so "/page" and "#top" are joined to
  // "/page#top" again.
  net::RequestInfo info{
      .url = GURL(FromEngineUrl(TextAt(request, "url") + TextAt(request, "urlFragment"))),
      .method = TextAt(request, "method"),
      .upload = ReadUpload(request),
      .resource_type = ToResourceType(type, is_main_frame),
      .frame_id = frame_id,
  };
  for (const auto& [name, value] : base::At(request, "headers").items())
    info.headers.Add(name, base::As<std::string>(value).value_or(""));
  info.referrer = FromEngineUrl(info.headers.Get("Referer").value_or(""));

  // A main frame's document is its own first party. Other requests take the page's document, and
  // with no page found the field keeps its default.
  if (info.resource_type == net::ResourceType::kMainFrame)
    info.first_party_url = info.url;
  else if (EnginePage* const page = Engine::Get().FindPage(frame_id))
    info.first_party_url = GetDocumentURL(*page);
  return info;
}

void ReportExactError(const net::RequestInfo& request, int error) {
  const EngineFrame* const frame = Engine::Get().FindFrame(request.frame_id);
  if (!frame || !frame->load.navigation || !request.is_for_document()) return;
  NavigationHandle& navigation = *frame->load.navigation;
  // The frame may have moved on to another navigation by now, which must not get this request's
  // error. Fragments are left out of the comparison.
  if (navigation.url().GetWithoutRef() == request.url.GetWithoutRef()) navigation.net_error = error;
}

void RequestOwners::AddTarget(DevToolsTarget& target) {
  // A target without a page can be placed only if a page of the same browser context came earlier,
  // since only pages fill profiles_. It then counts as its own top.
  if (!target.page()) {
    const auto found = profiles_.find(target.browser_context_id());
    if (found != profiles_.end()) Remember({found->second, target.id(), target.id()});
    return;
  }
  EngineProfile* const profile = &target.page()->profile();
  const std::string top_id = target.page()->target().id();
  profiles_[target.browser_context_id()] = profile;
  Remember({profile, target.id(), top_id, target.type() == DevToolsTarget::Type::kPage});
  target.On("Page.frameAttached", [=, this](const base::Value& params) {
    Remember({profile, TextAt(params, "frameId"), top_id});
  });
}

// The entry stays, so that late requests still find their profile. Only a target that is its own
// top stops being watched; a child frame's entry is left as it is.
void RequestOwners::RemoveTarget(const std::string& id) {
  const auto found = recent_.find(id);
  if (found != recent_.end() && found->second.top_id == id) found->second.is_watched = false;
}

// Both maps hold raw pointers to the profile, so neither may keep an entry for it.
void RequestOwners::RemoveProfile(EngineProfile& profile) {
  std::erase_if(profiles_, [&](const auto& entry) { return entry.second == &profile; });
  std::erase_if(recent_, [&](const auto& entry) { return entry.second.profile == &profile; });
}

std::optional<RequestOwner> RequestOwners::FindNow(const std::string& frame_id) const {
  if (const auto found = recent_.find(frame_id); found != recent_.end()) return found->second;
  const EngineFrame* const frame = engine_.FindFrame(frame_id);
  if (!frame) return std::nullopt;
  return RequestOwner{&frame->page.profile(), frame_id, frame->page.target().id(),
                      frame->is_main_frame()};
}

// Call FindNow first: for a frame already in recent_, AskEngine's reply is ignored and the
// callback could wait for the full ten seconds. Callers for the same frame share one question and
// one deadline.
void RequestOwners::Find(const std::string& frame_id, Callback done) {
  Search& search = searches_[frame_id];
  search.callbacks.push_back(std::move(done));
  if (search.deadline.IsRunning()) return;
  search.deadline.Start(kPatience, [this, frame_id] { EndSearch(frame_id, std::nullopt); });
  AskEngine(frame_id);
}

// Settles it for a shared worker, and for a pop-up that is not paired with its page yet.
void RequestOwners::AskEngine(const std::string& frame_id) {
  engine_.browser_session().Send(
      "Target.getTargetInfo", {{"targetId", frame_id}},
      lifetime_.Guard([this, frame_id](const DevToolsSession::Reply& reply) {
        const base::Value& info = base::At(reply.result, "targetInfo");
        const auto found = profiles_.find(TextAt(info, "browserContextId"));
        // If a target has attached meanwhile, its entry is the better one, and overwriting it
        // would clear is_watched. With an unknown context the search stays open until the
        // deadline.
        if (found == profiles_.end() || recent_.contains(frame_id)) return;
        Remember({found->second, frame_id, frame_id, TextAt(info, "type") == "page",
                  /*is_watched=*/false});
      }));
}

void RequestOwners::Remember(const RequestOwner& owner) {
  // Only a new id joins the queue; an update keeps its old place. The 2049th id thus pushes out
  // the one that was added first, not the one used least recently.
  if (recent_.insert_or_assign(owner.frame_id, owner).second)
    recent_order_.push_back(owner.frame_id);
  if (recent_order_.size() > kRememberedFrames) {
    recent_.erase(recent_order_.front());
    recent_order_.pop_front();
  }
  EndSearch(owner.frame_id, owner);
}

void RequestOwners::EndSearch(const std::string& frame_id,
                              const std::optional<RequestOwner>& owner) {
  // The search leaves the map before its callbacks run, so one that calls Find for the same frame
  // starts a new search and does not change the list being walked.
  if (const auto search = searches_.extract(frame_id)) {
    for (const Callback& done : search.mapped().callbacks) done(owner);
  }
}

}  // namespace content
