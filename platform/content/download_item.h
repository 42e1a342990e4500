#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/base/gurl.h"
#include "platform/base/observer_list.h"
#include "platform/base/supports_user_data.h"

namespace content {

class WebContents;

// One download. Its file appears at the target only when it is complete.
class DownloadItem : public base::SupportsUserData {
 public:
  enum class State { kInProgress, kComplete, kCancelled, kInterrupted };
  enum class TargetDisposition { kOverwrite, kPrompt };

  // Either notification may remove the download.
  class Observer {
   public:
    virtual void OnDownloadUpdated() {}
    virtual void OnDownloadDestroyed() {}

   protected:
    ~Observer() = default;
  };

  // What is known when a download starts.
  struct Info {
    uint32_t id = 0;
    GURL url;
    std::string mime_type;
    std::string content_disposition;
    std::string file_name;  // Safe to use as one step of a path.
    bool has_user_gesture = false;
  };

  virtual ~DownloadItem() = default;

  void AddObserver(Observer* observer) { observers_.AddObserver(observer); }
  void RemoveObserver(Observer* observer) { observers_.RemoveObserver(observer); }

  virtual const Info& info() const = 0;
  // Null once the page that started the download has gone.
  virtual WebContents* GetWebContents() const = 0;

  virtual State GetState() const = 0;
  // An interrupted download is done only if it cannot be resumed.
  virtual bool IsDone() const = 0;
  virtual bool IsPaused() const = 0;
  virtual bool CanResume() const = 0;
  virtual int64_t GetReceivedBytes() const = 0;
  // 0 when the server does not say.
  virtual int64_t GetTotalBytes() const = 0;
  virtual TargetDisposition GetTargetDisposition() const = 0;

  // Until it has a target, a download neither reports progress nor completes.
  virtual void SetTarget(std::filesystem::path path, TargetDisposition disposition) = 0;
  virtual void Pause() = 0;
  virtual void Resume() = 0;
  virtual void Cancel() = 0;
  // Ends the download if it still runs, and destroys this object.
  virtual void Remove() = 0;

 protected:
  base::ObserverList<Observer> observers_;
};

}  // namespace content
