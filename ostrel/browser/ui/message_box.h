#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/image.h"

namespace ostrel {

class NativeWindow;

enum class MessageBoxType { kNone, kInformation, kWarning, kError, kQuestion };

enum MessageBoxOptions {
  // Every label makes a plain button, instead of a standard button or a command link.
  kMessageBoxNoLink = 1 << 0,
};

struct MessageBoxSettings {
  NativeWindow* parent_window = nullptr;
  MessageBoxType type = MessageBoxType::kNone;
  std::vector<std::string> buttons;
  int default_id = -1;
  int cancel_id = 0;
  int options = 0;
  std::string title;
  std::string message;
  std::string detail;
  gfx::Image icon;
};

// The response is the index of the pressed button. Dismissing the box presses its standard Cancel
// button; without one, the response is the cancel id.
void ShowMessageBox(const MessageBoxSettings& settings, std::function<void(int response)> done);

// These run the event loop until the user has answered.
int ShowMessageBox(const MessageBoxSettings& settings);
void ShowErrorBox(const std::string& title, const std::string& content);

}  // namespace ostrel
