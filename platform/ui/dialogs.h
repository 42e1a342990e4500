#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/image.h"

// Dialogs return at once and answer exactly once, from a task of their own. One that has a parent
// keeps input from it, and is dismissed when the parent goes.
namespace ui {

class Window;

struct MessageBox {
  enum class Symbol { kNone, kInformation, kWarning, kError };

  struct Button {
    // The last six bring their own label and place.
    enum class Kind { kPlain, kCommandLink, kOk, kYes, kNo, kCancel, kRetry, kClose };

    Kind kind;
    std::string label;
  };

  Window* parent = nullptr;
  std::string title;
  std::string heading;
  std::string text;
  Symbol symbol = Symbol::kNone;
  gfx::Image icon;  // Takes the place of the symbol.
  std::vector<Button> buttons;
  size_t default_button = 0;
};

// Answers the index of the pressed button, or nothing when the box was dismissed.
void ShowMessageBox(const MessageBox& box, std::function<void(std::optional<size_t>)> done);

struct FileDialog {
  enum class Mode { kOpenFile, kOpenOrCreateFile, kOpenFolder, kSaveFile };

  struct FileType {
    std::string name;
    std::vector<std::string> extensions;  // "*" is any.
  };

  Window* parent = nullptr;
  Mode mode = Mode::kOpenFile;
  bool allows_multiple = false;
  bool shows_hidden = false;
  std::string title;
  std::string accept_label;
  std::filesystem::path folder;
  std::filesystem::path file_name;
  // A name saved without an extension gets the first of the selected type.
  std::vector<FileType> types;
  size_t selected_type = 0;
};

// Answers no paths when the dialog was cancelled.
void ShowFileDialog(const FileDialog& dialog,
                    std::function<void(std::vector<std::filesystem::path>)> done);

}  // namespace ui
