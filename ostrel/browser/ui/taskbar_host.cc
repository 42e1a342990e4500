#include "ostrel/browser/ui/taskbar_host.h"

#include <map>

#include "platform/base/strings.h"

namespace ostrel {
namespace {

using Button = ui::Taskbar::Button;
using ProgressState = ui::Taskbar::ProgressState;

constexpr size_t kMaxButtons = 7;
constexpr int kFirstButtonId = 40001;
constexpr size_t kMaxTooltipUtf16Units = 259;

std::optional<int> ParseFlags(const std::vector<std::string>& names) {
  static const std::map<std::string_view, Button::Flag> kFlags = {
      {"disabled", Button::kDisabled},
      {"dismissonclick", Button::kDismissOnClick},
      {"nobackground", Button::kNoBackground},
      {"hidden", Button::kHidden},
      {"noninteractive", Button::kNonInteractive},
  };
  int flags = 0;
  for (const std::string& name : names) {
    const auto found = kFlags.find(name);
    if (found == kFlags.end()) return std::nullopt;
    flags |= found->second;
  }
  return flags;
}

}  // namespace

bool TaskbarHost::SetThumbarButtons(std::vector<ThumbarButton> buttons) {
  if (buttons.size() > kMaxButtons) return false;

  // No button can be added later, so hidden ones hold the unused places.
  std::vector<Button> places;
  for (int id = kFirstButtonId; const ThumbarButton& button : buttons) {
    const std::optional<int> flags = ParseFlags(button.flags);
    if (!flags) return false;
    places.push_back({id++, *flags, button.icon,
                      base::TruncateToUtf16Length(button.tooltip, kMaxTooltipUtf16Units)});
  }
  while (places.size() < kMaxButtons) {
    places.push_back({kFirstButtonId + static_cast<int>(places.size()), Button::kHidden});
  }

  const bool shown = buttons_added_ ? taskbar_->UpdateButtons(places)
                                    : taskbar_->AddButtons(
                                          places, [this](int id) { HandleThumbarButtonEvent(id); });
  if (!shown) return false;
  buttons_added_ = true;
  last_buttons_ = std::move(buttons);
  return true;
}

void TaskbarHost::RestoreThumbarButtons() {
  if (std::exchange(buttons_added_, false)) SetThumbarButtons(last_buttons_);
}

bool TaskbarHost::HandleThumbarButtonEvent(int id) {
  if (id < kFirstButtonId || id >= kFirstButtonId + std::ssize(last_buttons_)) return false;
  // A copy, since it may replace the buttons.
  if (const std::function<void()> on_click = last_buttons_[id - kFirstButtonId].on_click) {
    on_click();
  }
  return true;
}

bool TaskbarHost::SetProgressBar(double progress, ProgressState state) {
  if (progress > 1 || state == ProgressState::kIndeterminate) {
    return taskbar_->SetProgress(ProgressState::kIndeterminate, 0);
  }
  const bool has_progress = progress >= 0;  // Which NaN has not.
  if (!has_progress || state == ProgressState::kNone) {
    return taskbar_->SetProgress(ProgressState::kNone, 0);
  }
  return taskbar_->SetProgress(state, static_cast<int>(progress * 100));
}

bool TaskbarHost::SetOverlayIcon(const gfx::Image& icon, const std::string& description) {
  return taskbar_->SetOverlayIcon(icon, description);
}

bool TaskbarHost::SetThumbnailClip(const gfx::Rect& clip) {
  return taskbar_->SetThumbnailClip(clip.IsEmpty() ? std::nullopt : std::optional(clip));
}

bool TaskbarHost::SetThumbnailToolTip(const std::string& text) {
  return taskbar_->SetThumbnailToolTip(text);
}

}  // namespace ostrel
