#include "platform/extensions/console.h"

#include <unistd.h>

#include "platform/base/files.h"
#include "platform/base/strings.h"
#include "platform/extensions/script_context.h"

namespace extensions {

Console::Console(ScriptContext& context) : ObjectBackedNativeHandler(context) {
  for (const char* name : {"debug", "info", "log"})
    RouteFunction(name, std::bind_front(&Console::WriteLine, this, STDOUT_FILENO));
  for (const char* name : {"error", "warn"})
    RouteFunction(name, std::bind_front(&Console::WriteLine, this, STDERR_FILENO));
}

v8::Local<v8::Value> Console::WriteLine(int fd, Arguments arguments) const {
  std::vector<std::string> texts;
  for (const v8::Local<v8::Value> argument : arguments) texts.push_back(Describe(argument));
  base::WriteAll(fd, base::Join(texts, " ") + '\n');
  return {};
}

std::string Console::Describe(v8::Local<v8::Value> value) const {
  if (value->IsObject() && !value->IsFunction() && !value->IsNativeError()) {
    const v8::TryCatch ignore_cycles(isolate());
    v8::Local<v8::String> json;
    if (v8::JSON::Stringify(context().v8_context(), value).ToLocal(&json)) value = json;
  }
  return ToText(isolate(), value);
}

}  // namespace extensions
