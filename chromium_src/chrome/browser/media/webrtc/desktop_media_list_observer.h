#pragma once

// Hears of the changes of a DesktopMediaList, on the UI thread, in the order they happen.
class DesktopMediaListObserver {
 public:
  virtual void OnSourceAdded(int index) {}
  virtual void OnSourceRemoved(int index) {}
  virtual void OnSourceMoved(int old_index, int new_index) {}
  virtual void OnSourceNameChanged(int index) {}
  virtual void OnSourceThumbnailChanged(int index) {}
  // A refresh is complete, thumbnails included. True asks for another one.
  virtual bool OnRefreshFinished() = 0;

 protected:
  ~DesktopMediaListObserver() = default;
};
