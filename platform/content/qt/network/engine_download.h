#pragma once

#include <QPointer>
#include <QWebEngineDownloadRequest>
#include <memory>
#include <stop_token>

#include "platform/base/lifetime.h"
#include "platform/content/download_item.h"

namespace content {

class DownloadManager;
class EnginePage;

// What every DownloadItem is underneath. Qt wants a download's path before its signal returns,
// which is sooner than anybody can be asked, so the engine writes to a staging file that is moved
// once it is complete and the target is known.
class EngineDownload final : public DownloadItem,
                             public std::enable_shared_from_this<EngineDownload> {
 public:
  EngineDownload(DownloadManager& manager, uint32_t id);
  ~EngineDownload() override;

  // Takes `request` over. Qt makes a new one each time the download starts again after a failure.
  void Accept(QWebEngineDownloadRequest& request);

  // Hands the download to its manager, once the engine has told how far it is.
  void Announce(Info info, std::weak_ptr<EnginePage> page, TargetDisposition disposition);

  // DownloadItem:
  const Info& info() const override { return info_; }
  WebContents* GetWebContents() const override;
  State GetState() const override { return state_; }
  bool IsDone() const override { return is_done_; }
  bool IsPaused() const override { return is_paused_; }
  bool CanResume() const override { return !is_done_ && (is_paused_ || IsInterrupted()); }
  int64_t GetReceivedBytes() const override { return received_bytes_; }
  int64_t GetTotalBytes() const override { return total_bytes_; }
  TargetDisposition GetTargetDisposition() const override { return disposition_; }
  void SetTarget(std::filesystem::path path, TargetDisposition disposition) override;
  void Pause() override;
  void Resume() override;
  void Cancel() override;
  void Remove() override;

 private:
  bool IsInterrupted() const { return state_ == State::kInterrupted; }

  void AddWhenAnnounced();
  void ScheduleUpdate();
  void ReadProgress();
  void Update();
  void MoveToTarget();
  void Finish(State state);
  void NotifyUpdated();
  void ReleaseRequest();

  DownloadManager& manager_;
  QPointer<QWebEngineDownloadRequest> request_;  // Null once the engine's part is over.
  Info info_;
  std::weak_ptr<EnginePage> page_;
  const std::filesystem::path staging_file_;
  std::filesystem::path target_;
  TargetDisposition disposition_ = TargetDisposition::kOverwrite;

  State state_ = State::kInProgress;
  bool is_done_ = false;
  bool is_paused_ = false;
  bool is_update_scheduled_ = false;
  bool has_progress_ = false;
  // Itself, between the announcement and the first report of progress.
  std::shared_ptr<EngineDownload> waiting_for_progress_;
  int64_t received_bytes_ = 0;
  int64_t total_bytes_ = 0;
  std::stop_source stop_moving_;
  base::Lifetime lifetime_;
};

}  // namespace content
