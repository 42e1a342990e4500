/*
 * Follows one Qt download, which the engine writes to a staging file and which is moved to its
 * target when complete. Signals of the request lead to ScheduleUpdate(), which posts one Update()
 * to the UI thread; that reads the request's state and notifies observers, starts the move or
 * finishes. Updates wait until SetTarget() has given a path. The request is deleted once the
 * download ends or its file is to be moved, and is_done_ marks the end.
 */
#include "platform/content/qt/engine_download.h"

#include "platform/base/task_runner.h"
#include "platform/content/download_manager.h"
#include "platform/content/linux/download_staging.h"
#include "platform/content/qt/engine_page.h"

namespace content {

using Request = QWebEngineDownloadRequest;

EngineDownload::EngineDownload(DownloadManager& manager, Request& request, Info info,
                               std::weak_ptr<EnginePage> page)
    : manager_(manager),
      request_(&request),
      info_(std::move(info)),
      page_(std::move(page)),
      staging_file_(GetStagingFile(info_.id)) {
  // Qt takes a directory and file name only before accept().
  request.setDownloadDirectory(QString::fromStdString(staging_file_.parent_path()));
  request.setDownloadFileName(QString::fromStdString(staging_file_.filename()));
  request.accept();

  const auto on_change = [this] { ScheduleUpdate(); };
  QObject::connect(&request, &Request::stateChanged, on_change);
  for (const auto signal :
       {&Request::receivedBytesChanged, &Request::totalBytesChanged, &Request::isFinishedChanged})
    QObject::connect(&request, signal, on_change);
}

EngineDownload::~EngineDownload() {
  ReleaseRequest();
  base::FileThread().PostTask([file = staging_file_] { DiscardStagingFile(file); });
}

void EngineDownload::Announce(bool has_user_gesture, TargetDisposition disposition) {
  info_.has_user_gesture = has_user_gesture;
  disposition_ = disposition;
  ReadProgress();
  // shared_from_this() needs an owner, so this cannot be done in the constructor. Progress is read
  // first so that the manager sees current sizes.
  manager_.Add(shared_from_this());
}

WebContents* EngineDownload::GetWebContents() const {
  EnginePage* const page = page_.lock().get();
  return page && !page->IsBeingDestroyed() ? page : nullptr;
}

void EngineDownload::SetTarget(std::filesystem::path path, TargetDisposition disposition) {
  target_ = std::move(path);
  disposition_ = disposition;
  ScheduleUpdate();
}

void EngineDownload::Pause() {
  if (!request_ || std::exchange(is_paused_, true)) return;
  request_->pause();
  ScheduleUpdate();
}

void EngineDownload::Resume() {
  if (!request_ || !CanResume()) return;
  is_paused_ = false;
  request_->resume();
  if (!IsInterrupted()) ScheduleUpdate();
}

void EngineDownload::Cancel() {
  // This also works during the move to the target: Finish() sets is_done_, and the reply of the
  // move then changes nothing.
  if (!is_done_) Finish(State::kCancelled);
}

void EngineDownload::Remove() {
  // Forget() may drop the last other reference, and the observers are still to be told.
  const auto self = shared_from_this();
  is_done_ = true;
  ReleaseRequest();
  manager_.Forget(info_.id);
  std::exchange(observers_, {}).Notify(&Observer::OnDownloadDestroyed);
}

// One change reaches us as several signals, from deep inside the engine.
void EngineDownload::ScheduleUpdate() {
  // The target is tested first, so that the flag is never set without a task to clear it. If one
  // change raises three signals, the first posts the task and the other two find the flag set.
  if (target_.empty() || std::exchange(is_update_scheduled_, true)) return;
  // Posted because Update() may delete the request, which must not happen inside one of its own
  // signals.
  base::UiThread().PostTask(lifetime_.Guard([this] {
    is_update_scheduled_ = false;
    if (request_) Update();
  }));
}

void EngineDownload::ReadProgress() {
  if (!request_) return;
  received_bytes_ = std::max<int64_t>(request_->receivedBytes(), 0);
  // Qt gives -1 for an unknown total, which becomes 0 here.
  total_bytes_ = std::max<int64_t>(request_->totalBytes(), 0);
}

void EngineDownload::Update() {
  ReadProgress();
  const Request::DownloadState state = request_->state();
  if (state == Request::DownloadCancelled) return Finish(State::kCancelled);
  // A download that completes while paused keeps its request until Resume() schedules another
  // update. After the move has begun, the code below still reports kInProgress; kComplete follows
  // from the reply.
  if (state == Request::DownloadCompleted && !is_paused_) MoveToTarget();

  state_ = state == Request::DownloadInterrupted ? State::kInterrupted : State::kInProgress;
  // An interrupted request that is not finished is kept, since it can still be resumed.
  if (IsInterrupted() && request_->isFinished()) return Finish(State::kInterrupted);
  NotifyUpdated();
}

void EngineDownload::MoveToTarget() {
  ReleaseRequest();
  base::PostTaskAndReply(
      base::FileThread(),
      [from = staging_file_, to = target_] { return MoveStagingFile(from, to); },
      lifetime_.Guard([this](bool moved) {
        if (!is_done_) Finish(moved ? State::kComplete : State::kInterrupted);
      }));
}

void EngineDownload::Finish(State state) {
  state_ = state;
  is_done_ = true;
  is_paused_ = false;
  ReleaseRequest();
  NotifyUpdated();
}

void EngineDownload::NotifyUpdated() {
  // An observer may call Remove() and so drop the last other reference.
  const auto self = shared_from_this();
  observers_.Notify(&Observer::OnDownloadUpdated);
}

// Deleting a request takes the download off the engine's list, and ends it if it still runs.
void EngineDownload::ReleaseRequest() { delete request_; }

}  // namespace content
