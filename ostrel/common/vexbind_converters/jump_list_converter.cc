#include "ostrel/common/vexbind_converters/jump_list_converter.h"

#include <array>

namespace vexbind {
namespace {

using ostrel::JumpListCategory;
using ostrel::JumpListCategoryType;
using ostrel::JumpListItem;
using ostrel::JumpListItemType;

constexpr std::array<std::string_view, 3> kItemTypes = {"task", "separator", "file"};
constexpr std::array<std::string_view, 4> kCategoryTypes = {"custom", "frequent", "recent",
                                                            "tasks"};

// The index of `value` among `names`, if it is one of them.
template <size_t size>
std::optional<size_t> IndexOf(v8::Isolate* isolate, v8::Local<v8::Value> value,
                              const std::array<std::string_view, size>& names) {
  const std::optional<std::string> name = ConvertFromV8<std::string>(isolate, value);
  if (!name) return std::nullopt;
  for (size_t i = 0; i < size; ++i) {
    if (names[i] == *name) return i;
  }
  return std::nullopt;
}

// An optional member must convert when it is there.
template <typename T>
bool ReadOptional(const Dictionary& dictionary, std::string_view key, T& out) {
  const v8::Local<v8::Value> value =
      dictionary.Get<v8::Local<v8::Value>>(key).value_or(v8::Local<v8::Value>());
  if (value.IsEmpty() || value->IsUndefined()) return true;
  std::optional<T> converted = ConvertFromV8<T>(dictionary.isolate(), value);
  if (converted) out = std::move(*converted);
  return converted.has_value();
}

// "iconPath" that converts wants "iconIndex".
bool ReadIcon(const Dictionary& dictionary, std::filesystem::path& path, int& index) {
  const std::optional<std::filesystem::path> icon =
      dictionary.Get<std::filesystem::path>("iconPath");
  if (!icon) return true;
  const std::optional<int> icon_index = dictionary.Get<int>("iconIndex");
  if (!icon_index) return false;
  path = *icon;
  index = *icon_index;
  return true;
}

}  // namespace

v8::Local<v8::Value> Converter<JumpListItemType>::ToV8(v8::Isolate* isolate,
                                                       JumpListItemType type) {
  return StringToV8(isolate, kItemTypes[static_cast<size_t>(type)]);
}

std::optional<JumpListItemType> Converter<JumpListItemType>::FromV8(v8::Isolate* isolate,
                                                                    v8::Local<v8::Value> value) {
  const std::optional<size_t> index = IndexOf(isolate, value, kItemTypes);
  return index ? std::optional(static_cast<JumpListItemType>(*index)) : std::nullopt;
}

v8::Local<v8::Value> Converter<JumpListItem>::ToV8(v8::Isolate* isolate, const JumpListItem& item) {
  Dictionary result = Dictionary::CreateEmpty(isolate);
  result.Set("type", item.type);
  if (item.type == JumpListItemType::kTask) {
    result.Set("program", item.path)
        .Set("args", item.arguments)
        .Set("title", item.title)
        .Set("iconPath", item.icon_path)
        .Set("iconIndex", item.icon_index)
        .Set("description", item.description);
  } else if (item.type == JumpListItemType::kFile) {
    result.Set("path", item.path);
  }
  return result.GetHandle();
}

std::optional<JumpListItem> Converter<JumpListItem>::FromV8(v8::Isolate* isolate,
                                                            v8::Local<v8::Value> value) {
  const std::optional<Dictionary> dictionary = ConvertFromV8<Dictionary>(isolate, value);
  if (!dictionary) return std::nullopt;
  const std::optional<JumpListItemType> type = dictionary->Get<JumpListItemType>("type");
  if (!type) return std::nullopt;

  JumpListItem item{.type = *type};
  switch (*type) {
    case JumpListItemType::kTask: {
      const auto program = dictionary->Get<std::filesystem::path>("program");
      const auto title = dictionary->Get<std::string>("title");
      if (!program || !title || !ReadIcon(*dictionary, item.icon_path, item.icon_index) ||
          !ReadOptional(*dictionary, "args", item.arguments) ||
          !ReadOptional(*dictionary, "description", item.description)) {
        return std::nullopt;
      }
      item.path = *program;
      item.title = *title;
      break;
    }
    case JumpListItemType::kSeparator:
      break;
    case JumpListItemType::kFile: {
      const auto path = dictionary->Get<std::filesystem::path>("path");
      if (!path) return std::nullopt;
      item.path = *path;
      break;
    }
  }
  return item;
}

std::optional<JumpListCategory> Converter<JumpListCategory>::FromV8(v8::Isolate* isolate,
                                                                    v8::Local<v8::Value> value) {
  const std::optional<Dictionary> dictionary = ConvertFromV8<Dictionary>(isolate, value);
  if (!dictionary) return std::nullopt;

  JumpListCategory category;
  if (const auto name = dictionary->Get<std::string>("name")) {
    if (name->empty()) return std::nullopt;
    category.name = *name;
  }
  const std::optional<size_t> type = IndexOf(
      isolate, dictionary->Get<v8::Local<v8::Value>>("type").value_or(v8::Local<v8::Value>()),
      kCategoryTypes);
  if (type) {
    category.type = static_cast<JumpListCategoryType>(*type);
  } else {
    category.type =
        category.name.empty() ? JumpListCategoryType::kTasks : JumpListCategoryType::kCustom;
  }
  if (category.type == JumpListCategoryType::kTasks ||
      category.type == JumpListCategoryType::kCustom) {
    auto items = dictionary->Get<std::vector<JumpListItem>>("items");
    if (!items) return std::nullopt;
    category.items = std::move(*items);
  }
  return category;
}

std::optional<ostrel::UserTask> Converter<ostrel::UserTask>::FromV8(v8::Isolate* isolate,
                                                                    v8::Local<v8::Value> value) {
  const std::optional<Dictionary> dictionary = ConvertFromV8<Dictionary>(isolate, value);
  if (!dictionary) return std::nullopt;
  const auto program = dictionary->Get<std::filesystem::path>("program");
  const auto title = dictionary->Get<std::string>("title");
  if (!program || !title) return std::nullopt;
  ostrel::UserTask task{.program = *program, .title = *title};
  if (!ReadIcon(*dictionary, task.icon_path, task.icon_index) ||
      !ReadOptional(*dictionary, "arguments", task.arguments) ||
      !ReadOptional(*dictionary, "description", task.description)) {
    return std::nullopt;
  }
  return task;
}

v8::Local<v8::Value> Converter<ostrel::LoginItemSettings>::ToV8(
    v8::Isolate* isolate, const ostrel::LoginItemSettings& settings) {
  return Dictionary::CreateEmpty(isolate)
      .Set("openAtLogin", settings.open_at_login)
      .Set("openAsHidden", settings.open_as_hidden)
      .Set("restoreState", settings.restore_state)
      .Set("wasOpenedAtLogin", settings.was_opened_at_login)
      .Set("wasOpenedAsHidden", settings.was_opened_as_hidden)
      .GetHandle();
}

std::optional<ostrel::LoginItemSettings> Converter<ostrel::LoginItemSettings>::FromV8(
    v8::Isolate* isolate, v8::Local<v8::Value> value) {
  const std::optional<Dictionary> dictionary = ConvertFromV8<Dictionary>(isolate, value);
  if (!dictionary) return std::nullopt;
  return ostrel::LoginItemSettings{
      .open_at_login = dictionary->Get<bool>("openAtLogin").value_or(false),
      .open_as_hidden = dictionary->Get<bool>("openAsHidden").value_or(false)};
}

}  // namespace vexbind
