// Functions of libnode and libuv that the executable defines in their place.

#include <dlfcn.h>
#include <uv.h>

#include <string>
#include <string_view>

#include "platform/base/path_service.h"
#include "platform/os/launch.h"

#define EXPORT __attribute__((visibility("default")))

namespace node {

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
