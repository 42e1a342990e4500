#pragma once

#include <v8.h>

#include <filesystem>
#include <span>
#include <string_view>

namespace ostrel {

// Debian's libnode carries no compiled form of Node's own scripts, so every start compiled them
// all, eagerly, for some 20 ms before the application's first line and as many in its first
// requires. This keeps what V8 compiled in a file of the cache folder, once the scripts have run,
// so with the functions that they ran, and hands it to Node's loader of the next start's
// environment; the same for the runtime's scripts that run before Node can read an archive. V8
// refuses, script by script, what another V8, other flags or another text of the script compiled;
// the file is named after libnode and `flags` so that such a start writes its own.
class NodeCodeCache {
 public:
  // Before the environment is created. `folder` is made when the file is first written.
  static void Enable(const std::filesystem::path& folder, std::string_view flags);

  // Only the environment that is created while one of these lives reads and fills the file.
  class ScopedEnvironment {
   public:
    ScopedEnvironment();
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
  };

  // Compiles one of the runtime's own scripts, which Node does not load, as CompileFunction does,
  // with what the file holds of it, and keeps it for the file.
  static v8::MaybeLocal<v8::Function> CompileFunction(v8::Local<v8::Context> context,
                                                      std::string_view name,
                                                      v8::Local<v8::String> text,
                                                      v8::Local<v8::Value> origin,
                                                      std::span<v8::Local<v8::String>> parameters);

  // Takes what V8 has compiled of the scripts that the file lacks, with the functions that they
  // have run so far, on the environment's thread, which this must be called on, and writes them to
  // the file on the file thread.
  static void Save();
};

}  // namespace ostrel
