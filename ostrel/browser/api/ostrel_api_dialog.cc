#include "ostrel/browser/api/ostrel_api_window.h"
#include "ostrel/browser/ui/file_dialog.h"
#include "ostrel/browser/ui/message_box.h"
#include "ostrel/common/native_module.h"
#include "ostrel/common/vexbind_converters/image_converter.h"

namespace vexbind {

template <>
struct Converter<file_dialog::Filter> {
  static std::optional<file_dialog::Filter> FromV8(v8::Isolate* isolate,
                                                   v8::Local<v8::Value> value) {
    const auto filter = ConvertFromV8<Dictionary>(isolate, value);
    if (!filter) return std::nullopt;
    const auto name = filter->Get<std::string>("name");
    const auto extensions = filter->Get<std::vector<std::string>>("extensions");
    if (!name || !extensions) return std::nullopt;
    return file_dialog::Filter{*name, *extensions};
  }
};

template <>
struct Converter<file_dialog::DialogSettings> {
  static std::optional<file_dialog::DialogSettings> FromV8(v8::Isolate* isolate,
                                                           v8::Local<v8::Value> value) {
    const auto options = ConvertFromV8<Dictionary>(isolate, value);
    if (!options) return std::nullopt;
    using Filters = std::vector<file_dialog::Filter>;
    file_dialog::DialogSettings settings{
        .title = options->Get<std::string>("title").value_or(""),
        .button_label = options->Get<std::string>("buttonLabel").value_or(""),
        .default_path = options->Get<std::filesystem::path>("defaultPath").value_or(""),
        .filters = options->Get<Filters>("filters").value_or(Filters()),
        .properties = options->Get<int>("properties").value_or(0)};
    // Last, as a getter above could destroy the window. Only null or nothing means no parent.
    if (const auto value = options->Get<v8::Local<v8::Value>>("window")) {
      const auto window = ConvertFromV8<Handle<ostrel::api::Window>>(isolate, *value);
      if (!window) return std::nullopt;
      if (*window) settings.parent_window = &(*window)->window();
    }
    return settings;
  }
};

}  // namespace vexbind

namespace ostrel::api {
namespace {

// A window or null, but not undefined.
NativeWindow* RequireParentWindow(vexbind::Arguments& args) {
  if (!args.PeekNext().IsEmpty() && args.PeekNext()->IsUndefined()) args.ThrowError();
  const auto window = args.Require<vexbind::Handle<Window>>();
  return window ? &window->window() : nullptr;
}

std::optional<int> RunMessageBox(int type, std::vector<std::string> buttons, int default_id,
                                 int cancel_id, int options, std::string title, std::string message,
                                 std::string detail, gfx::Image icon, vexbind::Arguments& args) {
  const MessageBoxSettings settings{.parent_window = RequireParentWindow(args),
                                    .type = MessageBoxType(type),
                                    .buttons = std::move(buttons),
                                    .default_id = default_id,
                                    .cancel_id = cancel_id,
                                    .options = options,
                                    .title = std::move(title),
                                    .message = std::move(message),
                                    .detail = std::move(detail),
                                    .icon = std::move(icon)};
  const auto done = args.GetNext<std::function<void(int)>>();
  if (!done) return ShowMessageBox(settings);
  ShowMessageBox(settings, *done);
  return std::nullopt;
}

std::optional<file_dialog::Paths> RunOpenDialog(
    const file_dialog::DialogSettings& settings,
    std::optional<file_dialog::OpenDialogCallback> done) {
  if (!done) return file_dialog::ShowOpenDialogSync(settings);
  file_dialog::ShowOpenDialog(settings, *done);
  return std::nullopt;
}

std::optional<std::filesystem::path> RunSaveDialog(
    const file_dialog::DialogSettings& settings,
    std::optional<file_dialog::SaveDialogCallback> done) {
  if (!done) return file_dialog::ShowSaveDialogSync(settings);
  file_dialog::ShowSaveDialog(settings, *done);
  return std::nullopt;
}

void Initialize(vexbind::Dictionary& exports) {
  exports.SetMethod("showMessageBox", &RunMessageBox)
      .SetMethod("showErrorBox", &ShowErrorBox)
      .SetMethod("showOpenDialog", &RunOpenDialog)
      .SetMethod("showSaveDialog", &RunSaveDialog);
}

const NativeModule kModule("ostrel_browser_dialog", &Initialize);

}  // namespace
}  // namespace ostrel::api
