#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/dialogs.h"

namespace ostrel {
class NativeWindow;
}

namespace file_dialog {

using Filter = ui::FileDialog::FileType;

enum Property {
  kOpenFile = 1 << 0,
  kOpenDirectory = 1 << 1,
  kMultiSelections = 1 << 2,
  kCreateDirectory = 1 << 3,
  kShowHiddenFiles = 1 << 4,
  kPromptToCreate = 1 << 5,
};

struct DialogSettings {
  ostrel::NativeWindow* parent_window = nullptr;
  std::string title;
  std::string button_label;
  std::filesystem::path default_path;
  std::vector<Filter> filters;
  int properties = 0;  // For the open dialog only.
};

using Paths = std::vector<std::filesystem::path>;
using OpenDialogCallback = std::function<void(bool success, const Paths& paths)>;
using SaveDialogCallback = std::function<void(bool success, const std::filesystem::path& path)>;

// These return at once and answer from a later task. A dialog whose parent goes is cancelled.
void ShowOpenDialog(const DialogSettings& settings, OpenDialogCallback done);
void ShowSaveDialog(const DialogSettings& settings, SaveDialogCallback done);

// These run the event loop until the user has answered.
std::optional<Paths> ShowOpenDialogSync(const DialogSettings& settings);
std::optional<std::filesystem::path> ShowSaveDialogSync(const DialogSettings& settings);

}  // namespace file_dialog
