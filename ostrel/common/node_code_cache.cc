#include "ostrel/common/node_code_cache.h"

#include <dlfcn.h>
#include <node_version.h>
#include <sys/stat.h>

#include <mutex>
#include <optional>

#include "ostrel/common/code_cache_file.h"
#include "platform/base/files.h"
#include "platform/base/logging.h"
#include "platform/base/startup_trace.h"
#include "platform/base/strings.h"
#include "platform/base/task_runner.h"

namespace ostrel {
namespace {

constexpr char kConstructorName[] = "_ZN4node8builtins13BuiltinLoaderC1Ev";

// Node's `builtins::BuiltinLoader`, of which only these functions of libnode are used. Their list
// of `builtins::CodeCacheInfo` is laid out as CompiledScript is. Both lock the loader's cache.
extern "C" {
void RefreshCodeCache(void* loader, const std::vector<CompiledScript>& scripts) __asm__(
    "_ZN4node8builtins13BuiltinLoader16RefreshCodeCacheERKSt6vectorINS0_13CodeCacheInfoESaIS3_EE");
void CopyCodeCache(const void* loader, std::vector<CompiledScript>* scripts) __asm__(
    "_ZNK4node8builtins13BuiltinLoader13CopyCodeCacheEPSt6vectorINS0_13CodeCacheInfoESaIS3_EE");
}

struct State {
  std::mutex lock;
  std::filesystem::path file;
  // The loader of the environment, which is never freed, and how many scripts the file holds.
  void* loader = nullptr;
  size_t saved = 0;
};

State& GetState() {
  static auto* const state = new State;
  return *state;
}

thread_local bool t_creating_environment = false;

// Names the file after libnode's identity, so that another build or version writes anew.
std::string FileName(std::string_view flags) {
  Dl_info library;
  struct stat info {};
  std::string identity = NODE_VERSION;
  if (dladdr(reinterpret_cast<void*>(&RefreshCodeCache), &library) && library.dli_fname &&
      stat(library.dli_fname, &info) == 0) {
    identity += base::StringPrintf(
        "|%s|%lld|%lld|%lld", library.dli_fname, static_cast<long long>(info.st_ino),
        static_cast<long long>(info.st_size), static_cast<long long>(info.st_mtim.tv_sec));
  }
  identity += '|';
  identity += flags;
  return "node-" + base::Sha256Hex(identity).substr(0, 16);
}

void Fill(void* loader) {
  State& state = GetState();
  const std::lock_guard hold(state.lock);
  if (state.file.empty() || state.loader) return;
  state.loader = loader;
  const base::ReadFileResult read = base::ReadFile(state.file, kMaxCodeCacheSize);
  if (!read.contents) return;
  const std::optional<std::vector<CompiledScript>> scripts = DecodeCodeCache(*read.contents);
  if (!scripts) {
    LOG(WARNING) << "Ignoring a broken code cache: " << state.file.string();
    return;
  }
  RefreshCodeCache(loader, *scripts);
  state.saved = scripts->size();
  base::MarkStartup("code-cache");
}

}  // namespace

// Stands in for the loader's constructor, which Node's environment calls through libnode's table,
// to fill the loader before it compiles anything.
extern "C" [[gnu::visibility("default")]] void ConstructBuiltinLoader(void* loader) __asm__(
    "_ZN4node8builtins13BuiltinLoaderC1Ev");
void ConstructBuiltinLoader(void* loader) {
  static auto* const construct =
      reinterpret_cast<void (*)(void*)>(dlsym(RTLD_NEXT, kConstructorName));
  CHECK(construct) << "libnode has no " << kConstructorName;
  construct(loader);
  if (t_creating_environment) Fill(loader);
}

void NodeCodeCache::Enable(const std::filesystem::path& folder, std::string_view flags) {
  State& state = GetState();
  const std::lock_guard hold(state.lock);
  state.file = folder / FileName(flags);
}

NodeCodeCache::ScopedEnvironment::ScopedEnvironment() { t_creating_environment = true; }

NodeCodeCache::ScopedEnvironment::~ScopedEnvironment() { t_creating_environment = false; }

void NodeCodeCache::Save() {
  base::FileThread().PostTask([] {
    State& state = GetState();
    const std::lock_guard hold(state.lock);
    if (!state.loader) return;
    std::vector<CompiledScript> scripts;
    CopyCodeCache(state.loader, &scripts);
    if (scripts.size() <= state.saved) return;
    base::CreatePrivateDirectory(state.file.parent_path());
    if (base::WriteFileAtomically(state.file, EncodeCodeCache(scripts)))
      state.saved = scripts.size();
  });
}

}  // namespace ostrel
