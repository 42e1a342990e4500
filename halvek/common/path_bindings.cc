#include "halvek/common/path_bindings.h"

#include <algorithm>

#include "platform/extensions/script_context.h"

namespace halvek {
namespace {

// The root stays itself.
std::string StripTrailingSeparators(std::string path) {
  while (path.size() > 1 && path.ends_with('/')) path.pop_back();
  return path;
}

}  // namespace

PathBindings::PathBindings(extensions::ScriptContext& context,
                           const extensions::SourceMap& source_map)
    : ObjectBackedNativeHandler(context), source_map_(source_map) {
  RouteFunction("append", &PathBindings::Append);
  RouteFunction("dirname", &PathBindings::DirName);
  RouteFunction("require", &PathBindings::Require);
}

v8::Local<v8::Value> PathBindings::Append(Arguments arguments) {
  const std::vector<std::string> paths = ExpectStrings("append", 2, arguments);
  if (paths[0] == "." && !paths[1].empty()) return arguments[1];
  std::string joined = StripTrailingSeparators(paths[0]);
  if (!joined.empty() && joined != "/" && !paths[1].empty()) joined += '/';
  return extensions::ToV8String(isolate(), joined + paths[1]);
}

v8::Local<v8::Value> PathBindings::DirName(Arguments arguments) {
  const std::string path = StripTrailingSeparators(ExpectStrings("dirname", 1, arguments)[0]);
  const std::string folder = path.substr(0, path.rfind('/') + 1);
  return extensions::ToV8String(isolate(), folder.empty() ? "." : StripTrailingSeparators(folder));
}

v8::Local<v8::Value> PathBindings::Require(Arguments arguments) {
  const std::string name = ExpectStrings("require", 1, arguments)[0];
  return v8::Boolean::New(isolate(), source_map_.Contains(name));
}

std::vector<std::string> PathBindings::ExpectStrings(const std::string& route, size_t count,
                                                     Arguments arguments) const {
  if (arguments.size() != count ||
      !std::ranges::all_of(arguments, [](auto value) { return value->IsString(); }))
    throw Failure{"Invalid arguments to '" + route + "'"};
  std::vector<std::string> texts;
  for (const auto argument : arguments) texts.push_back(extensions::ToText(isolate(), argument));
  return texts;
}

}  // namespace halvek
