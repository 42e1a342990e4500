/*
 * Serves a profile's custom schemes by answering Qt's jobs with SchemeRequests. A navigation is
 * announced through ExpectNavigation and matched by URL once Qt brings its job, because the job
 * itself does not tell the frame. A request that is already under way can instead be parked by
 * TakeOver, and requestStarted hands it the next job for the same URL.
 */
#include "platform/content/qt/network/scheme_handler.h"

#include <QPointer>
#include <QTimer>
#include <algorithm>

#include "platform/content/browser_context.h"
#include "platform/content/qt/conversions.h"
#include "platform/content/qt/engine.h"
#include "platform/content/qt/engine_profile.h"
#include "platform/content/qt/network/scheme_request.h"

namespace content {
namespace {

// Qt does not ask after all when the page has given up in between.
constexpr std::chrono::seconds kTakeOverPatience{30};

// Parked requests are found by this name, so TakeOver and requestStarted must both form it here.
// Without the fragment, "/a#b" and "/a" are the same.
QString NameFor(const GURL& url) { return QString::fromStdString(url.GetWithoutRef().spec()); }

}  // namespace

// True for "mailto" as long as the profile has no handler for it, false for "https" and for an
// empty scheme.
bool IsExternalScheme(const EngineProfile& profile, const std::string& scheme) {
  constexpr std::string_view kShownByEngine[] = {"about",    "blob",       "chrome",     "data",
                                                 "devtools", "file",       "filesystem", "http",
                                                 "https",    "javascript", "view-source"};
  return !scheme.empty() && !std::ranges::count(kShownByEngine, scheme) &&
         !profile.qt_profile().urlSchemeHandler(scheme.c_str());
}

bool SchemeHandler::SetSchemes(std::vector<std::string> schemes) {
  // Order counts: the same schemes rearranged return true, though nothing is installed or removed.
  if (schemes == schemes_) return false;
  for (const std::string& scheme : schemes_) {
    if (!std::ranges::count(schemes, scheme)) profile_.qt_profile().removeUrlScheme(scheme.c_str());
  }
  for (const std::string& scheme : schemes) {
    if (!std::ranges::count(schemes_, scheme))
      profile_.qt_profile().installUrlSchemeHandler(scheme.c_str(), this);
  }
  // Comes last, as both loops compare with the old list. Schemes in both lists keep their handler
  // throughout.
  schemes_ = std::move(schemes);
  return true;
}

bool SchemeHandler::Serves(const GURL& url) const {
  return std::ranges::count(schemes_, url.scheme()) > 0;
}

void SchemeHandler::ExpectNavigation(net::RequestInfo info) {
  // Frames that have gone take their entries with them, so navigations that never brought a job do
  // not pile up.
  std::erase_if(expected_navigations_,
                [](const auto& entry) { return !Engine::Get().FindFrame(entry.first); });
  // Copied first, because the move below empties `info`.
  const std::string frame_id = info.frame_id;
  expected_navigations_[frame_id] = std::move(info);
}

void SchemeHandler::TakeOver(std::unique_ptr<net::URLRequest> request, std::string bytes_read) {
  // Taken before the request is moved away.
  const QString name = NameFor(request->url());
  auto* const waiting = new SchemeRequest(*this, std::move(request), std::move(bytes_read));
  waiting->setObjectName(name);
  // With `waiting` as the timer's context, the timer lapses if the object is destroyed earlier.
  QTimer::singleShot(kTakeOverPatience, waiting, [this, waiting] {
    if (waiting->parent() == this) waiting->deleteLater();
  });
}

void SchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) {
  // The cast relies on TakeOver being what names such children. Starting anew here would make the
  // request a second time.
  if (auto* const waiting = findChild<QIODevice*>(NameFor(ToGURL(job->requestUrl()))))
    return static_cast<SchemeRequest*>(waiting)->Answer(*job);

  // The navigation's announcement is still in the channel.
  Engine::Get().AfterRoundTrip([self = QPointer(this), job = QPointer(job)] {
    // The handler or the job may have been destroyed during the round trip.
    if (!self || !job) return;
    new SchemeRequest(*job, self->profile_.context().GetRequestContext(),
                      self->DescribeRequest(*job));
  });
}

net::RequestInfo SchemeHandler::DescribeRequest(const QWebEngineUrlRequestJob& job) {
  const GURL url = ToGURL(job.requestUrl());
  const auto expected = std::ranges::find_if(expected_navigations_, [&](const auto& entry) {
    return entry.second.url.GetWithoutRef() == url.GetWithoutRef();
  });
  // With no announcement, only the URL and method are known.
  if (expected == expected_navigations_.end())
    return {.url = url, .method = job.requestMethod().toStdString()};
  // Taking the entry out lets one announcement serve one job; loading the same URL again needs
  // another.
  return std::move(expected_navigations_.extract(expected).mapped());
}

}  // namespace content
