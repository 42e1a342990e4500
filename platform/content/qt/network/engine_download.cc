#include "platform/content/qt/network/engine_download.h"

#include "platform/base/files.h"
#include "platform/base/task_runner.h"
#include "platform/content/download_manager.h"
#include "platform/content/linux/download_staging.h"
#include "platform/content/qt/page/engine_page.h"

namespace content {

using Request = QWebEngineDownloadRequest;

EngineDownload::EngineDownload(DownloadManager& manager, uint32_t id)
    : manager_(manager), info_{.id = id}, staging_file_(GetStagingFile(id)) {}

EngineDownload::~EngineDownload() {
  ReleaseRequest();
  base::FileThread().PostTask([file = staging_file_] { base::RemoveTree(file); });
}

void EngineDownload::Accept(Request& request) {
  // Deleting the earlier request now would end the download.
  if (request_) request_->setParent(&request);
  request_ = &request;
  request.setDownloadDirectory(QString::fromStdString(staging_file_.parent_path()));
  request.setDownloadFileName(QString::fromStdString(staging_file_.filename()));
  request.accept();
  ReadProgress();
  ScheduleUpdate();

  const auto on_change = [this] {
    ReadProgress();
    ScheduleUpdate();
    // One report of progress reaches us as several signals in a row.
    if (!std::exchange(has_progress_, true))
      base::UiThread().PostTask(lifetime_.Guard([this] { AddWhenAnnounced(); }));
  };
  QObject::connect(&request, &Request::stateChanged, on_change);
  for (const auto signal :
       {&Request::receivedBytesChanged, &Request::totalBytesChanged, &Request::isFinishedChanged})
    QObject::connect(&request, signal, on_change);
  // A download that the engine drops before its first report is never heard of.
  QObject::connect(&request, &QObject::destroyed, [this] {
    if (!request_) waiting_for_progress_.reset();
  });
}

void EngineDownload::Announce(Info info, std::weak_ptr<EnginePage> page,
                              TargetDisposition disposition) {
  info.id = info_.id;
  info_ = std::move(info);
  page_ = std::move(page);
  disposition_ = disposition;
  // Qt tells a download's size only with its first report of progress, a moment after it has
  // begun, and whoever hears of the download may want the size at once.
  waiting_for_progress_ = shared_from_this();
  if (has_progress_) AddWhenAnnounced();
}

void EngineDownload::AddWhenAnnounced() {
  if (const auto self = std::move(waiting_for_progress_)) manager_.Add(self);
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
  if (!is_done_) Finish(State::kCancelled);
}

void EngineDownload::Remove() {
  const auto self = shared_from_this();
  is_done_ = true;
  stop_moving_.request_stop();
  ReleaseRequest();
  manager_.Forget(info_.id);
  std::exchange(observers_, {}).Notify(&Observer::OnDownloadDestroyed);
}

// One change reaches us as several signals, from deep inside the engine.
void EngineDownload::ScheduleUpdate() {
  if (target_.empty() || std::exchange(is_update_scheduled_, true)) return;
  base::UiThread().PostTask(lifetime_.Guard([this] {
    is_update_scheduled_ = false;
    if (request_) Update();
  }));
}

void EngineDownload::ReadProgress() {
  if (!request_ || request_->state() == Request::DownloadCancelled) return;
  received_bytes_ = std::max<int64_t>(request_->receivedBytes(), 0);
  // At the end the engine takes whatever it has got for the total; we keep what was promised.
  const int64_t total = request_->totalBytes();
  if (total > received_bytes_ || total > total_bytes_) total_bytes_ = total;
}

void EngineDownload::Update() {
  const Request::DownloadState state = request_->state();
  if (state == Request::DownloadCancelled) return Finish(State::kCancelled);
  // The engine passes a short file as complete when it has no way to ask for the rest.
  const bool is_all_here = state == Request::DownloadCompleted;
  if (is_all_here && received_bytes_ < total_bytes_) return Finish(State::kInterrupted);

  state_ = state == Request::DownloadInterrupted ? State::kInterrupted : State::kInProgress;
  if (IsInterrupted() && request_->isFinished()) return Finish(State::kInterrupted);

  // An observer may still pause or cancel it.
  const auto self = shared_from_this();
  NotifyUpdated();
  if (is_all_here && !is_paused_ && !is_done_) MoveToTarget();
}

void EngineDownload::MoveToTarget() {
  ReleaseRequest();
  base::PostTaskAndReply(
      base::FileThread(),
      [from = staging_file_, to = target_, stop = stop_moving_.get_token()] {
        return MoveStagingFile(from, to, stop);
      },
      lifetime_.Guard([this](bool moved) {
        if (!is_done_) Finish(moved ? State::kComplete : State::kInterrupted);
      }));
}

void EngineDownload::Finish(State state) {
  state_ = state;
  is_done_ = true;
  is_paused_ = false;
  stop_moving_.request_stop();
  ReleaseRequest();
  NotifyUpdated();
}

void EngineDownload::NotifyUpdated() {
  const auto self = shared_from_this();
  observers_.Notify(&Observer::OnDownloadUpdated);
}

// Deleting a request takes the download off the engine's list, and ends it if it still runs.
void EngineDownload::ReleaseRequest() { delete std::exchange(request_, nullptr); }

}  // namespace content
