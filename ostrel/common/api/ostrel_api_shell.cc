#include "ostrel/common/native_module.h"
#include "platform/os/platform_util.h"
#include "platform/os/shortcut.h"

namespace vexbind {

template <>
struct Converter<os::ShortcutOperation> {
  static std::optional<os::ShortcutOperation> FromV8(v8::Isolate* isolate,
                                                     v8::Local<v8::Value> value) {
    const auto name = ConvertFromV8<std::string>(isolate, value);
    if (name == "create" || name == "") return os::ShortcutOperation::kCreateAlways;
    if (name == "replace") return os::ShortcutOperation::kReplaceExisting;
    if (name == "update") return os::ShortcutOperation::kUpdateExisting;
    return std::nullopt;
  }
};

}  // namespace vexbind

namespace ostrel::api {
namespace {

using Path = std::filesystem::path;

bool WriteShortcutLink(const Path& path, std::optional<os::ShortcutOperation> operation,
                       vexbind::Dictionary options) {
  os::ShortcutProperties properties{.target = options.Get<Path>("target"),
                                    .working_dir = options.Get<Path>("cwd"),
                                    .arguments = options.Get<std::string>("args"),
                                    .description = options.Get<std::string>("description"),
                                    .app_id = options.Get<std::string>("appUserModelId")};
  const auto icon = options.Get<Path>("icon");
  const auto icon_index = options.Get<int>("iconIndex");
  if (icon && icon_index) properties.icon = {*icon, *icon_index};
  return os::CreateOrUpdateShortcutLink(path, properties,
                                        operation.value_or(os::ShortcutOperation::kCreateAlways));
}

vexbind::Dictionary ReadShortcutLink(v8::Isolate* isolate, const Path& path) {
  const std::optional<os::ShortcutProperties> link = os::ResolveShortcutProperties(path);
  if (!link) throw vexbind::Error("Failed to read shortcut link");
  const auto icon = link->icon.value_or(os::ShortcutProperties::Icon());
  return vexbind::Dictionary::CreateEmpty(isolate)
      .Set("target", link->target.value_or(""))
      .Set("cwd", link->working_dir.value_or(""))
      .Set("args", link->arguments.value_or(""))
      .Set("description", link->description.value_or(""))
      .Set("icon", icon.path)
      .Set("iconIndex", icon.index)
      .Set("appUserModelId", link->app_id.value_or(""));
}

void Initialize(vexbind::Dictionary& exports) {
  exports.SetMethod("showItemInFolder", &platform_util::ShowItemInFolder)
      .SetMethod("openItem", &platform_util::OpenItem)
      .SetMethod("openExternal", &platform_util::OpenExternal)
      .SetMethod("moveItemToTrash", &platform_util::MoveItemToTrash)
      .SetMethod("beep", &platform_util::Beep)
      .SetMethod("writeShortcutLink", &WriteShortcutLink)
      .SetMethod("readShortcutLink", &ReadShortcutLink);
}

const NativeModule kModule("ostrel_common_shell", &Initialize);

}  // namespace
}  // namespace ostrel::api
