#pragma once

#include <node.h>

#include <string>
#include <vector>

#include "ostrel/common/native_module.h"

// The steps of starting Node that the browser process and a forked child have in common.
namespace ostrel {

// What Node runs in: the browser, with the runtime's modules, or a child that is plain Node.
enum class NodeProcess { kBrowser, kPlain };

// Starts Node and V8, once for the process. `argv` is a command line of Node's; one that Node
// refuses ends the process.
void InitializeNode(const std::vector<std::string>& argv, NodeProcess process);
const node::InitializationResult& GetNodeInitialization();
NodeProcess GetNodeProcess();

// Runs on libuv's default loop, and is never freed.
node::Environment* CreateNodeEnvironment(v8::Local<v8::Context> context,
                                         const std::vector<std::string>& argv);
void AddNativeModule(node::Environment* environment, const NativeModule& module);

// One of Node's own modules.
v8::Local<v8::Object> RequireBuiltin(const node::StartExecutionCallbackInfo& info,
                                     std::string_view name);

// Teaches Node to read archives, then runs the script that is the first argument.
void RunMainScript(const node::StartExecutionCallbackInfo& info);

}  // namespace ostrel
