#include "ostrel/browser/ui/message_box.h"

#include <map>

#include "ostrel/browser/browser.h"
#include "ostrel/browser/native_window.h"
#include "ostrel/browser/unresponsive_suppression.h"
#include "platform/base/run_loop.h"
#include "platform/base/strings.h"
#include "platform/ui/dialogs.h"

namespace ostrel {
namespace {

using Kind = ui::MessageBox::Button::Kind;
using Symbol = ui::MessageBox::Symbol;

struct Responses {
  std::vector<int> by_button;
  int when_dismissed;
};

Symbol SymbolFor(MessageBoxType type) {
  switch (type) {
    case MessageBoxType::kInformation:
    case MessageBoxType::kQuestion:
      return Symbol::kInformation;
    case MessageBoxType::kWarning:
      return Symbol::kWarning;
    case MessageBoxType::kError:
      return Symbol::kError;
    default:
      return Symbol::kNone;
  }
}

Kind KindOf(const std::string& label, int options) {
  static const std::map<std::string, Kind> common_buttons = {
      {"ok", Kind::kOk},         {"yes", Kind::kYes},     {"no", Kind::kNo},
      {"cancel", Kind::kCancel}, {"retry", Kind::kRetry}, {"close", Kind::kClose}};
  if (options & kMessageBoxNoLink) return Kind::kPlain;
  const auto found = common_buttons.find(base::ToLowerAscii(label));
  return found == common_buttons.end() ? Kind::kCommandLink : found->second;
}

// A box has each common button once; it answers for the last label that names it.
Responses MapToCommonButtons(const MessageBoxSettings& settings, ui::MessageBox& box) {
  Responses responses{.when_dismissed = settings.cancel_id};
  std::map<Kind, size_t> common_buttons;
  for (int index = 0; index < std::ssize(settings.buttons); ++index) {
    const Kind kind = KindOf(settings.buttons[index], settings.options);
    size_t button = box.buttons.size();
    if (kind != Kind::kPlain && kind != Kind::kCommandLink) {
      button = common_buttons.try_emplace(kind, button).first->second;
    }
    if (button == box.buttons.size()) {
      box.buttons.push_back({kind, settings.buttons[index]});
      responses.by_button.emplace_back();
    }
    responses.by_button[button] = index;
    if (kind == Kind::kCancel) responses.when_dismissed = index;
    if (index == settings.default_id) box.default_button = button;
  }
  if (box.buttons.empty()) {
    box.buttons.push_back({Kind::kOk});
    responses.by_button.push_back(settings.cancel_id);
  }
  return responses;
}

}  // namespace

void ShowMessageBox(const MessageBoxSettings& settings, std::function<void(int response)> done) {
  const bool has_detail = !settings.detail.empty();
  ui::MessageBox box{.parent = settings.parent_window ? &settings.parent_window->widget() : nullptr,
                     .title = settings.title.empty() ? Browser::Get().GetName() : settings.title,
                     .heading = has_detail ? settings.message : "",
                     .text = has_detail ? settings.detail : settings.message,
                     .symbol = SymbolFor(settings.type),
                     .icon = settings.icon};
  const Responses responses = MapToCommonButtons(settings, box);
  const auto suppression = std::make_shared<UnresponsiveSuppression>();
  ui::ShowMessageBox(box, [responses, suppression, done](std::optional<size_t> button) {
    done(button ? responses.by_button[*button] : responses.when_dismissed);
  });
}

int ShowMessageBox(const MessageBoxSettings& settings) {
  return base::WaitForAnswer<int>([&](auto answer) { ShowMessageBox(settings, answer); })
      .value_or(settings.cancel_id);
}

void ShowErrorBox(const std::string& title, const std::string& content) {
  ShowMessageBox(
      {.type = MessageBoxType::kError, .title = "Error", .message = title, .detail = content});
}

}  // namespace ostrel
