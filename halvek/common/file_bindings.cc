#include "halvek/common/file_bindings.h"

#include "platform/base/files.h"
#include "platform/base/task_runner.h"
#include "platform/extensions/module_system.h"
#include "platform/extensions/script_context.h"
#include "vexbind/callback.h"

namespace halvek {

v8::Local<v8::Object> FileBindings::CreateApiObject(extensions::ScriptContext& context) {
  return context.module_system().CreateNativeObject("quarn_file",
                                                    std::make_unique<FileBindings>(context),
                                                    {{"writeImportant", "WriteImportantFile"}});
}

FileBindings::FileBindings(extensions::ScriptContext& context)
    : ObjectBackedNativeHandler(context) {
  RouteFunction("WriteImportantFile", &FileBindings::WriteImportantFile);
}

v8::Local<v8::Value> FileBindings::WriteImportantFile(Arguments arguments) {
  if (arguments.size() < 2) {
    throw Failure{"Wrong number of arguments: expected 2 and received " +
                  std::to_string(arguments.size())};
  }
  auto path = vexbind::ConvertFromV8<std::string>(isolate(), arguments[0]);
  if (!path) throw Failure{"`path` must be a string"};
  if (!path->starts_with('/')) throw Failure{"`path` must be absolute"};
  auto data = vexbind::ConvertFromV8<std::string>(isolate(), arguments[1]);
  if (!data) throw Failure{"`data` must be a string"};

  callbacks_.emplace_back();
  if (arguments.size() > 2 && arguments[2]->IsFunction())
    callbacks_.back().Reset(isolate(), arguments[2].As<v8::Function>());
  base::PostTaskAndReply(
      base::FileThread(),
      [path = std::move(*path), data = std::move(*data)] {
        return path.find('\0') == std::string::npos && base::WriteFileAtomically(path, data);
      },
      lifetime_.Guard([this](bool written) { OnWriteDone(written); }));
  return {};
}

void FileBindings::OnWriteDone(bool written) {
  const v8::HandleScope handles(isolate());
  const v8::Local<v8::Function> callback = callbacks_.front().Get(isolate());
  callbacks_.pop_front();
  if (!callback.IsEmpty())
    vexbind::CallFunction(isolate(), callback, context().v8_context()->Global(), written);
}

}  // namespace halvek
