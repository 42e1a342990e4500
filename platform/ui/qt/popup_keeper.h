#pragma once

namespace ui {

// Qt closes every open popup when any window shows. While one of these lives, the windows that
// show are ours, which leave a menu open as other windows do.
class PopupKeeper {
 public:
  PopupKeeper() { ++count_; }
  ~PopupKeeper() { --count_; }
  PopupKeeper(const PopupKeeper&) = delete;
  PopupKeeper& operator=(const PopupKeeper&) = delete;

  static bool IsKeeping() { return count_ > 0; }

 private:
  static inline int count_ = 0;
};

}  // namespace ui
