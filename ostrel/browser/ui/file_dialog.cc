/*
 * Turns dialog settings into the toolkit's description of a dialog and shows it, with a callback
 * or by waiting. Both ways pass through Show, where an empty list of paths means that nothing was
 * chosen; callers get that as `false` or as no value. The waiting functions wrap the callback form
 * in an event loop, so other tasks may run before they return.
 */
#include "ostrel/browser/ui/file_dialog.h"

#include <algorithm>

#include "ostrel/browser/native_window.h"
#include "ostrel/browser/unresponsive_suppression.h"
#include "platform/base/files.h"
#include "platform/base/run_loop.h"

namespace file_dialog {
namespace {

using Mode = ui::FileDialog::Mode;

// Only a lone "*" counts; a filter with "*" and "txt" is taken as specific.
bool MatchesAnyFile(const Filter& filter) {
  return filter.extensions == std::vector<std::string>{"*"};
}

ui::FileDialog Describe(const DialogSettings& settings, Mode mode) {
  ui::FileDialog dialog{
      .parent = settings.parent_window ? &settings.parent_window->widget() : nullptr,
      .mode = mode,
      .title = settings.title,
      .accept_label = settings.button_label,
      .folder = settings.default_path,
      .types = settings.filters};
  // If "/home/a/b.txt" is no directory, the dialog opens in "/home/a" and suggests "b.txt". An
  // existing directory is opened itself, with no name suggested.
  if (!base::DirectoryExists(settings.default_path)) {
    dialog.folder = settings.default_path.parent_path();
    dialog.file_name = settings.default_path.filename();
  }
  if (dialog.types.empty()) dialog.types = {{"All Files (*.*)", {"*"}}};
  // Preselects the first filter that narrows the view: with "*" first and "png" second, index 1.
  // If none does, the dialog's own default stays.
  const auto specific = std::ranges::find_if_not(dialog.types, MatchesAnyFile);
  if (specific != dialog.types.end()) dialog.selected_type = specific - dialog.types.begin();
  return dialog;
}

ui::FileDialog DescribeOpenDialog(const DialogSettings& settings) {
  ui::FileDialog dialog = Describe(settings, Mode::kOpenFile);
  if (settings.properties & kPromptToCreate) dialog.mode = Mode::kOpenOrCreateFile;
  // Tested last, so choosing a folder wins when both properties are set.
  if (settings.properties & kOpenDirectory) dialog.mode = Mode::kOpenFolder;
  dialog.allows_multiple = settings.properties & kMultiSelections;
  dialog.shows_hidden = settings.properties & kShowHiddenFiles;
  return dialog;
}

void Show(const ui::FileDialog& dialog, std::function<void(Paths)> done) {
  // The callback owns the suppression, which therefore lasts as long as the dialog holds the
  // callback. It is shared because std::function needs a callable that can be copied.
  const auto suppression = std::make_shared<ostrel::UnresponsiveSuppression>();
  ui::ShowFileDialog(dialog, [suppression, done](Paths paths) { done(std::move(paths)); });
}

std::optional<Paths> ShowAndWait(const ui::FileDialog& dialog) {
  const auto paths = base::WaitForAnswer<Paths>([&](auto answer) { Show(dialog, answer); });
  // An empty list becomes no value, which ShowSaveDialogSync relies on when it takes the first
  // path.
  return paths && !paths->empty() ? paths : std::nullopt;
}

}  // namespace

void ShowOpenDialog(const DialogSettings& settings, OpenDialogCallback done) {
  Show(DescribeOpenDialog(settings), [done](const Paths& paths) { done(!paths.empty(), paths); });
}

void ShowSaveDialog(const DialogSettings& settings, SaveDialogCallback done) {
  Show(Describe(settings, Mode::kSaveFile),
       [done](const Paths& paths) { done(!paths.empty(), paths.empty() ? "" : paths.front()); });
}

std::optional<Paths> ShowOpenDialogSync(const DialogSettings& settings) {
  return ShowAndWait(DescribeOpenDialog(settings));
}

std::optional<std::filesystem::path> ShowSaveDialogSync(const DialogSettings& settings) {
  const std::optional<Paths> paths = ShowAndWait(Describe(settings, Mode::kSaveFile));
  return paths ? std::optional(paths->front()) : std::nullopt;
}

}  // namespace file_dialog
