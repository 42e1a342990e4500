// Functions of libnode and libuv that the executable defines in their place.

#include <dlfcn.h>
#include <uv.h>

#include <string>
#include <string_view>

#include "platform/base/path_service.h"
#include "platform/os/launch.h"

#define EXPORT __attribute__((visibility("default")))

namespace node {

namespace builtins {

// Node's store of its own scripts, one for each isolate.
class BuiltinLoader {
 public:
  void LoadJavaScriptSource();
  bool Add(const char* id, std::string_view source);
};

// A worker thread of Node starts with nothing that the start script gave the main thread: no
// archives, no `lumeth`. Only Node's own scripts get its internal `require`, so one of ours joins
// them, and every worker preloads it (lumeth/common/asar/init.js).
EXPORT void BuiltinLoader::LoadJavaScriptSource() {
  static const auto original = reinterpret_cast<void (*)(BuiltinLoader*)>(
      dlsym(RTLD_NEXT, "_ZN4node8builtins13BuiltinLoader20LoadJavaScriptSourceEv"));
  original(this);
  Add("_lumeth_worker_thread",
      "'use strict';\n"
      "process._linkedBinding('ostrel_common_asar').initAsarSupport(process, require);\n");
}

}  // namespace builtins

// Debian's libnode reads five of its own scripts from the system, where they need not be installed.
// Ours lie beside the library.
EXPORT int ReadFileSync(std::string* contents, const char* path) {
  static const auto original = reinterpret_cast<decltype(&ReadFileSync)>(
      dlsym(RTLD_NEXT,
            "_ZN4node12ReadFileSyncEPNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEEPKc"));
  constexpr std::string_view kSystemFolder = "/usr/share/nodejs/";

  std::string file = path;
  if (file.starts_with(kSystemFolder))
    file = base::ExecutablePath().parent_path() / "lib/nodejs" / file.substr(kSystemFolder.size());
  return original(contents, file.c_str());
}

}  // namespace node

// Keeps the engine's descriptors out of the application's child processes.
EXPORT int uv_spawn(uv_loop_t* loop, uv_process_t* process, const uv_process_options_t* options) {
  static const auto original = reinterpret_cast<decltype(&uv_spawn)>(dlsym(RTLD_NEXT, "uv_spawn"));
  os::MarkDescriptorsCloseOnExec();
  return original(loop, process, options);
}
