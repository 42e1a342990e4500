#include "ostrel/common/api/api_messages.h"

#include <algorithm>

#include "platform/base/strings.h"

namespace ostrel {
namespace {

// The value converter's limit, plus the message and its parameter list.
constexpr int kMaxDepth = 102;

// Parsing does not recurse, but nearly everything else that handles a tree does.
bool IsWithinDepth(const base::Value& value, int depth) {
  if (!value.is_structured()) return true;
  return depth > 0 && std::all_of(value.begin(), value.end(), [&](const base::Value& child) {
           return IsWithinDepth(child, depth - 1);
         });
}

base::Value* Child(base::Value& parent, const base::Value& key) {
  if (const auto index = base::As<size_t>(key))
    return parent.is_array() && *index < parent.size() ? &parent[*index] : nullptr;
  const auto name = base::As<std::string>(key);
  return name && parent.contains(*name) ? &parent[*name] : nullptr;
}

bool InsertBinary(const base::Value& binary, base::Value& parameters) {
  if (!binary.is_array() || binary.size() != 2 || !binary[0].is_array() || !binary[1].is_string())
    return false;
  base::Value* place = &parameters;
  for (const base::Value& key : binary[0]) {
    place = Child(*place, key);
    if (!place) return false;
  }
  const auto bytes = base::Base64Decode(binary[1].get_ref<const std::string&>());
  if (!bytes || !place->is_null()) return false;
  *place = base::Value::binary({bytes->begin(), bytes->end()});
  return true;
}

void ExtractBinaries(base::Value& value, base::ListValue& path, base::ListValue& binaries) {
  const auto descend = [&](base::Value key, base::Value& child) {
    path.push_back(std::move(key));
    ExtractBinaries(child, path, binaries);
    path.pop_back();
  };
  if (value.is_binary()) {
    const auto& bytes = value.get_binary();
    const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    binaries.push_back(base::Value::array({path, base::Base64Encode(view)}));
    value = nullptr;
  } else if (value.is_array()) {
    for (size_t i = 0; i < value.size(); ++i) descend(i, value[i]);
  } else if (value.is_object()) {
    for (auto& [key, child] : value.get_ref<base::DictionaryValue&>()) descend(key, child);
  }
}

template <typename T>
bool Take(base::Value& from, T& to) {
  T* const value = from.get_ptr<T*>();
  if (value) to = std::move(*value);
  return value;
}

bool Take(base::Value& from, base::Value& to) {
  to = std::move(from);
  return true;
}

template <typename Message, typename... Fields>
std::optional<HostMessage> Read(base::Value& parameters, Fields Message::*... fields) {
  if (parameters.size() != sizeof...(fields)) return std::nullopt;
  Message message;
  size_t index = 0;
  if (!(Take(parameters[index++], message.*fields) && ...)) return std::nullopt;
  return message;
}

template <typename... Parameters>
base::Value Write(int type, Parameters... values) {
  base::Value parameters = base::Value::array({std::move(values)...});
  base::ListValue path, binaries;
  ExtractBinaries(parameters, path, binaries);
  return base::Value::array({type, std::move(parameters), std::move(binaries)});
}

}  // namespace

std::optional<HostMessage> ReadHostMessage(base::Value message) {
  if (!message.is_array() || message.size() != 3) return std::nullopt;
  base::Value& parameters = message[1];
  const base::Value& binaries = message[2];
  if (!parameters.is_array() || !binaries.is_array() || !IsWithinDepth(message, kMaxDepth))
    return std::nullopt;
  for (const base::Value& binary : binaries) {
    if (!InsertBinary(binary, parameters)) return std::nullopt;
  }

  using Async = OstrelViewHostMsg_Message;
  using Sync = OstrelViewHostMsg_Message_Sync;
  using Shared = OstrelViewHostMsg_Message_Shared;
  using Call = OstrelViewHostMsg_CallNative;
  switch (base::As<int>(message[0]).value_or(0)) {
    case Async::kType:
      return Read(parameters, &Async::channel, &Async::arguments);
    case Sync::kType:
      return Read(parameters, &Sync::channel, &Sync::arguments);
    case Shared::kType:
      return Read(parameters, &Shared::channel, &Shared::value);
    case Call::kType:
      return Read(parameters, &Call::handler, &Call::route, &Call::arguments);
    default:
      return std::nullopt;
  }
}

base::Value WriteMessage(OstrelViewMsg_Message message) {
  return Write(message.kType, message.send_to_all, std::move(message.channel),
               std::move(message.arguments));
}

base::Value WriteMessage(OstrelViewMsg_Message_Shared message) {
  return Write(message.kType, std::move(message.channel), std::move(message.value));
}

base::Value WriteMessage(OstrelViewMsg_GuestViewEvent message) {
  return Write(message.kType, std::move(message.name), message.guest_instance_id,
               message.element_instance_id, std::move(message.arguments));
}

}  // namespace ostrel
