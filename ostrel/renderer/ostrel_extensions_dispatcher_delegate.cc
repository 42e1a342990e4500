#include "ostrel/renderer/ostrel_extensions_dispatcher_delegate.h"

#include "ostrel/common/asar/asar_util.h"
#include "ostrel/common/extensions/ostrel_generated_schemas.h"
#include "ostrel/common/resources_path.h"
#include "ostrel/renderer/content_settings_bindings.h"
#include "ostrel/renderer/javascript_bindings.h"
#include "ostrel/renderer/tab_view_bindings.h"
#include "ostrel/renderer/web_frame_bindings.h"
#include "ostrel/renderer/web_view_bindings.h"
#include "platform/base/logging.h"

namespace ostrel {
namespace {

// Modules that appear on the page's `chrome` object, and those that they are built on.
constexpr const char* kNamespaces[] = {"contentSettings", "ipcRenderer", "remote",
                                       "tabViewInternal", "webFrame"};
constexpr size_t kMaxSourceSize = size_t{16} << 20;
constexpr const char* kHelpers[] = {
    "callbacks-registry", "event_emitter", "ipc_utils", "messages", "natives",
    "shared_memory",      "webView"};

std::string ReadSource(const std::string& name) {
  const auto path = GetResourcesPath() / "lumeth.asar" / "renderer" / (name + ".js");
  base::ReadFileResult read = asar::ReadFileToString(path, kMaxSourceSize);
  if (!read.contents) LOG(ERROR) << "Could not read " << path << ": " << read.error;
  return std::move(read.contents).value_or("");
}

std::vector<std::string> DeclaredFunctions(std::string_view name_space) {
  // The one namespace that is borrowed from extensions, whose schemas we do not carry.
  if (!OstrelGeneratedSchemas::IsGenerated(name_space)) return {"get"};

  const base::Value schema = *base::ParseJson(OstrelGeneratedSchemas::Get(name_space));
  std::vector<std::string> names;
  for (const base::Value& function : schema["functions"]) names.push_back(function["name"]);
  return names;
}

base::Value AvailableNamespaces(const RendererContext& context) {
  base::Value namespaces = base::Value::object();
  for (const char* const name_space : kNamespaces) {
    for (const std::string& function : DeclaredFunctions(name_space)) {
      if (context.IsAvailable(name_space, function)) namespaces[name_space].push_back(function);
    }
  }
  return namespaces;
}

}  // namespace

void OstrelExtensionsDispatcherDelegate::RegisterNativeHandlers(RendererContext& context) const {
  content::ScriptContext& script_context = context.script_context();
  if (context.IsAvailable("ipcRenderer", "send"))
    context.RegisterBindings(std::make_unique<JavascriptBindings>(context));
  if (context.IsAvailable("contentSettings", "get")) {
    context.RegisterNativeHandler("contentSettings",
                                  std::make_unique<ContentSettingsBindings>(script_context));
  }
  if (context.IsAvailable("tabViewInternal", "getTabID")) {
    context.RegisterNativeHandler("tabViewInternal",
                                  std::make_unique<TabViewBindings>(script_context));
  }
  if (context.IsAvailable("webFrame", "executeJavaScript"))
    context.RegisterNativeHandler("webFrame", std::make_unique<WebFrameBindings>(script_context));
  if (context.IsInternalAvailable("webViewInternal"))
    context.RegisterNativeHandler("webViewInternal",
                                  std::make_unique<WebViewBindings>(script_context));
}

std::string OstrelExtensionsDispatcherDelegate::GetStartScript(const RendererContext& context) {
  if (init_source_.empty()) PopulateSourceMap();
  const base::Value description = {{"id", context.id()},
                                   {"namespaces", AvailableNamespaces(context)},
                                   {"webView", context.IsInternalAvailable("webViewInternal")}};
  return "'use strict'; (bridge) => ((context, sources) => {" + init_source_ + "})(" +
         base::ToJson(description) + ", {" + module_sources_ + "})\n//# sourceURL=lumeth/renderer";
}

void OstrelExtensionsDispatcherDelegate::PopulateSourceMap() {
  const auto add = [this](const std::string& name) {
    module_sources_ +=
        "'" + name + "'(exports, require, requireNative) {" + ReadSource(name) + "},";
  };
  for (const char* const name : kNamespaces) add(name);
  for (const char* const name : kHelpers) add(name);
  init_source_ = ReadSource("init");
}

}  // namespace ostrel
