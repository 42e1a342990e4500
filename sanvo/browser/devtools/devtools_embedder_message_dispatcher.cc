/*
 * Turns JSON messages from the DevTools front end into typed calls of a Delegate.
 * ParseEmbedderMessage() splits the text into id, method and parameters; Dispatch() finds the
 * method in a table that is fixed at construction. The handler found there converts the whole
 * parameter list before it calls the delegate, so a list that does not fit has no effect. Handlers
 * keep a reference to the delegate, which must outlive the dispatcher.
 */
#include "sanvo/browser/devtools/devtools_embedder_message_dispatcher.h"

#include <limits>
#include <map>
#include <tuple>
#include <type_traits>
#include <utility>

namespace sanvo {
namespace {

using DispatchCallback = DevToolsEmbedderMessageDispatcher::DispatchCallback;
using Delegate = DevToolsEmbedderMessageDispatcher::Delegate;

// A parameter type that needs its own conversion gets a specialization, which must be declared
// before anything instantiates Read for that type.
template <typename T>
std::optional<T> Read(const base::Value& value) {
  return base::As<T>(value);
}

// The far edge never passes the largest int, and a negative extent is none.
int ClampExtent(int origin, int extent) {
  if (extent < 0) return 0;
  // The subtraction is done in 64 bits because a negative origin would overflow an int. With
  // origin 2147483600 and extent 100, room is 47 and the extent becomes 47.
  const int64_t room = int64_t{std::numeric_limits<int>::max()} - origin;
  return room < extent ? static_cast<int>(std::max<int64_t>(room, 0)) : extent;
}

template <>
std::optional<gfx::Rect> Read<gfx::Rect>(const base::Value& value) {
  if (!value.is_object()) return std::nullopt;
  const auto x = base::Find<int>(value, "x");
  const auto y = base::Find<int>(value, "y");
  const auto width = base::Find<int>(value, "width");
  const auto height = base::Find<int>(value, "height");
  if (!x || !y || !width || !height) return std::nullopt;
  // The origin may be negative and is kept as it came; only the extents are clamped.
  return gfx::Rect{*x, *y, ClampExtent(*x, *width), ClampExtent(*y, *height)};
}

// Reads every parameter of a list that has just as many, each of its type.
template <typename... Args, size_t... kIndices>
std::optional<std::tuple<Args...>> ReadAll(const base::ListValue& list,
                                           std::index_sequence<kIndices...>) {
  // This must precede the indexing below, which relies on the list having an element for each
  // index.
  if (list.size() != sizeof...(Args)) return std::nullopt;
  std::tuple<std::optional<Args>...> read{Read<Args>(list[kIndices])...};
  // For an operation without parameters the fold is over nothing and gives true, so an empty list
  // is accepted.
  if (!(std::get<kIndices>(read) && ...)) return std::nullopt;
  return std::tuple<Args...>{std::move(*std::get<kIndices>(read))...};
}

using Handler = std::function<bool(const DispatchCallback&, const base::ListValue&)>;

// A handler of one row of the table: it reads the operation's parameters, and passes the answer
// on where the operation takes one.
template <typename... Params>
Handler Bind(Delegate& delegate, void (Delegate::*operation)(Params...)) {
  // The callback goes unused, so an operation bound this way cannot answer through it.
  return [&delegate, operation](const DispatchCallback&, const base::ListValue& list) {
    // Decay turns a parameter such as const std::string& into std::string, so the tuple holds
    // values and not references.
    auto args = ReadAll<std::decay_t<Params>...>(list, std::index_sequence_for<Params...>());
    if (!args) return false;
    // The values live in args, which ends with this handler. An operation that works on after
    // returning must copy what it needs.
    std::apply([&](const auto&... values) { (delegate.*operation)(values...); }, *args);
    return true;
  };
}

// The callback comes from Dispatch() and does not count as a parameter: for "setIsDocked" the list
// [true] leads to SetIsDocked(callback, true).
template <typename... Params>
Handler BindAnswered(Delegate& delegate,
                     void (Delegate::*operation)(const DispatchCallback&, Params...)) {
  return [&delegate, operation](const DispatchCallback& callback, const base::ListValue& list) {
    auto args = ReadAll<std::decay_t<Params>...>(list, std::index_sequence_for<Params...>());
    if (!args) return false;
    std::apply([&](const auto&... values) { (delegate.*operation)(callback, values...); }, *args);
    // True means that the operation was called, not that it has answered.
    return true;
  };
}

class DispatcherImpl final : public DevToolsEmbedderMessageDispatcher {
 public:
  // A new message needs a row here: Bind for a plain operation, BindAnswered for one that takes
  // the callback first. The accepted parameters follow from the operation's signature, so changing
  // that signature also changes which messages fit.
  explicit DispatcherImpl(Delegate& d)
      : handlers_{
            {"bringToFront", Bind(d, &Delegate::ActivateWindow)},
            {"closeWindow", Bind(d, &Delegate::CloseWindow)},
            {"loadCompleted", Bind(d, &Delegate::LoadCompleted)},
            {"setInspectedPageBounds", Bind(d, &Delegate::SetInspectedPageBounds)},
            {"inspectElementCompleted", Bind(d, &Delegate::InspectElementCompleted)},
            {"inspectedURLChanged", Bind(d, &Delegate::InspectedURLChanged)},
            {"setIsDocked", BindAnswered(d, &Delegate::SetIsDocked)},
            {"openInNewTab", Bind(d, &Delegate::OpenInNewTab)},
            {"save", Bind(d, &Delegate::SaveToFile)},
            {"append", Bind(d, &Delegate::AppendToFile)},
            {"requestFileSystems", Bind(d, &Delegate::RequestFileSystems)},
            {"addFileSystem", Bind(d, &Delegate::AddFileSystem)},
            {"removeFileSystem", Bind(d, &Delegate::RemoveFileSystem)},
            {"upgradeDraggedFileSystemPermissions",
             Bind(d, &Delegate::UpgradeDraggedFileSystemPermissions)},
            {"indexPath", Bind(d, &Delegate::IndexPath)},
            {"loadNetworkResource", BindAnswered(d, &Delegate::LoadNetworkResource)},
            {"stopIndexing", Bind(d, &Delegate::StopIndexing)},
            {"searchInPath", Bind(d, &Delegate::SearchInPath)},
            {"setWhitelistedShortcuts", Bind(d, &Delegate::SetWhitelistedShortcuts)},
            {"zoomIn", Bind(d, &Delegate::ZoomIn)},
            {"zoomOut", Bind(d, &Delegate::ZoomOut)},
            {"resetZoom", Bind(d, &Delegate::ResetZoom)},
            {"setDevicesUpdatesEnabled", Bind(d, &Delegate::SetDevicesUpdatesEnabled)},
            {"dispatchProtocolMessage",
             Bind(d, &Delegate::DispatchProtocolMessageFromDevToolsFrontend)},
            {"recordActionUMA", Bind(d, &Delegate::RecordActionUMA)},
            {"sendJsonRequest", BindAnswered(d, &Delegate::SendJsonRequest)},
            {"getPreferences", BindAnswered(d, &Delegate::GetPreferences)},
            {"setPreference", Bind(d, &Delegate::SetPreference)},
            {"removePreference", Bind(d, &Delegate::RemovePreference)},
            {"clearPreferences", Bind(d, &Delegate::ClearPreferences)},
        } {}

  bool Dispatch(const DispatchCallback& callback, std::string_view method,
                const base::ListValue& params) override {
    const auto handler = handlers_.find(method);
    return handler != handlers_.end() && handler->second(callback, params);
  }

 private:
  // The transparent comparison lets find() take a string_view without building a string.
  const std::map<std::string, Handler, std::less<>> handlers_;
};

}  // namespace

std::unique_ptr<DevToolsEmbedderMessageDispatcher>
DevToolsEmbedderMessageDispatcher::CreateForDevToolsFrontend(Delegate& delegate) {
  return std::make_unique<DispatcherImpl>(delegate);
}

std::optional<EmbedderMessage> ParseEmbedderMessage(std::string_view text) {
  std::optional<base::Value> value = base::ParseJson(text);
  if (!value || !value->is_object()) return std::nullopt;
  auto method = base::Find<std::string>(*value, "method");
  const base::Value& params = base::At(*value, "params");
  // A message may leave out "params", but a value of another type, even null, rejects it. So
  // {"method": "zoomIn"} parses to id 0 and an empty list, which is what ZoomIn() takes.
  if (!method || (value->contains("params") && !params.is_array())) return std::nullopt;
  EmbedderMessage message{base::Find<int>(*value, "id").value_or(0), std::move(*method), {}};
  if (params.is_array()) message.params = params.get<base::ListValue>();
  return message;
}

}  // namespace sanvo
