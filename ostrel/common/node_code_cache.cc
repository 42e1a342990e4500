#include "ostrel/common/node_code_cache.h"

#include <dlfcn.h>
#include <node_version.h>
#include <sys/stat.h>
#include <v8.h>

#include <map>
#include <mutex>
#include <optional>
#include <set>

#include "ostrel/common/code_cache_file.h"
#include "platform/base/files.h"
#include "platform/base/logging.h"
#include "platform/base/startup_trace.h"
#include "platform/base/strings.h"
#include "platform/base/task_runner.h"

namespace ostrel {
namespace {

constexpr char kConstructorName[] = "_ZN4node8builtins13BuiltinLoaderC1Ev";
constexpr char kCreateCodeCacheName[] =
    "_ZN2v814ScriptCompiler26CreateCodeCacheForFunctionENS_5LocalINS_8FunctionEEE";
// V8 names each of Node's own scripts so.
constexpr std::string_view kBuiltinPrefix = "node:";
// Names the runtime's own scripts in the file, apart from Node's.
constexpr std::string_view kOwnPrefix = "halvek:";

// Node's `builtins::BuiltinLoader`, of which only this function of libnode is used. Its list of
// `builtins::CodeCacheInfo` is laid out as CompiledScript is. It locks the loader's cache.
extern "C" {
void RefreshCodeCache(void* loader, const std::vector<CompiledScript>& scripts) __asm__(
    "_ZN4node8builtins13BuiltinLoader16RefreshCodeCacheERKSt6vectorINS0_13CodeCacheInfoESaIS3_EE");
}

using CreateCodeCacheFunction = v8::ScriptCompiler::CachedData* (*)(v8::Local<v8::Function>);

CreateCodeCacheFunction RealCreateCodeCache() {
  static auto* const create =
      reinterpret_cast<CreateCodeCacheFunction>(dlsym(RTLD_NEXT, kCreateCodeCacheName));
  CHECK(create) << "libnode has no " << kCreateCodeCacheName;
  return create;
}

struct State {
  std::mutex lock;
  std::filesystem::path file;
  // The isolate of the environment that reads and fills the file.
  v8::Isolate* isolate = nullptr;
  // The scripts that the file holds, and those that the environment compiled that it lacks.
  std::set<std::string, std::less<>> saved;
  // What the file holds of the runtime's own scripts, which Node's loader does not compile.
  std::map<std::string, std::vector<uint8_t>, std::less<>> own;
  std::map<std::string, v8::Global<v8::Function>, std::less<>> unsaved;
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

std::optional<std::vector<CompiledScript>> ReadCodeCache(const std::filesystem::path& file) {
  const base::ReadFileResult read = base::ReadFile(file, kMaxCodeCacheSize);
  if (!read.contents) return std::nullopt;
  std::optional<std::vector<CompiledScript>> scripts = DecodeCodeCache(*read.contents);
  if (!scripts) LOG(WARNING) << "Ignoring a broken code cache: " << file.string();
  return scripts;
}

void Fill(void* loader) {
  State& state = GetState();
  const std::lock_guard hold(state.lock);
  if (state.file.empty() || !state.saved.empty()) return;
  std::optional<std::vector<CompiledScript>> scripts = ReadCodeCache(state.file);
  if (!scripts) return;
  for (CompiledScript& script : *scripts) {
    state.saved.insert(script.id);
    if (script.id.starts_with(kOwnPrefix)) state.own[script.id] = std::move(script.data);
  }
  std::erase_if(*scripts,
                [](const CompiledScript& script) { return script.id.starts_with(kOwnPrefix); });
  RefreshCodeCache(loader, *scripts);
  base::MarkStartup("code-cache");
}

// Writes `scripts` over those of the same name in the file, and keeps the others.
void Write(const std::filesystem::path& file, std::vector<CompiledScript> scripts) {
  std::map<std::string, std::vector<uint8_t>> merged;
  for (CompiledScript& script : ReadCodeCache(file).value_or(std::vector<CompiledScript>{}))
    merged[std::move(script.id)] = std::move(script.data);
  for (CompiledScript& script : scripts) merged[std::move(script.id)] = std::move(script.data);
  std::vector<CompiledScript> all;
  for (auto& [id, data] : merged) all.push_back({id, std::move(data)});
  base::CreatePrivateDirectory(file.parent_path());
  base::WriteFileAtomically(file, EncodeCodeCache(all));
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

// Stands in for V8's, which Node's loader calls right after compiling each of its scripts. What
// that would give holds only the functions that run as the script is loaded; the rest would be
// compiled again at every start. So the environment's scripts are kept instead, and written once
// they have run.
extern "C" [[gnu::visibility("default")]] v8::ScriptCompiler::CachedData*
CreateCodeCacheForFunction(v8::Local<v8::Function> function) __asm__(
    "_ZN2v814ScriptCompiler26CreateCodeCacheForFunctionENS_5LocalINS_8FunctionEEE");
v8::ScriptCompiler::CachedData* CreateCodeCacheForFunction(v8::Local<v8::Function> function) {
  State& state = GetState();
  v8::Isolate* const isolate = function->GetIsolate();
  std::unique_lock hold(state.lock);
  if (t_creating_environment && !state.file.empty() && !state.isolate) state.isolate = isolate;
  if (isolate == state.isolate) {
    const v8::String::Utf8Value name(isolate, function->GetScriptOrigin().ResourceName());
    const std::string_view id = *name ? std::string_view(*name, name.length()) : "";
    if (id.starts_with(kBuiltinPrefix)) {
      const std::string_view builtin = id.substr(kBuiltinPrefix.size());
      if (!state.saved.contains(builtin))
        state.unsaved[std::string(builtin)].Reset(isolate, function);
      // Node keeps it only for a later compilation of the same script, which then compiles anew.
      return new v8::ScriptCompiler::CachedData();
    }
  }
  hold.unlock();
  return RealCreateCodeCache()(function);
}

v8::MaybeLocal<v8::Function> NodeCodeCache::CompileFunction(
    v8::Local<v8::Context> context, std::string_view name, v8::Local<v8::String> text,
    v8::Local<v8::Value> origin, std::span<v8::Local<v8::String>> parameters) {
  State& state = GetState();
  v8::Isolate* const isolate = context->GetIsolate();
  const std::string id = std::string(kOwnPrefix) + std::string(name);
  std::unique_lock hold(state.lock);
  if (isolate != state.isolate) {
    hold.unlock();
    v8::ScriptCompiler::Source source(text, v8::ScriptOrigin(isolate, origin));
    return v8::ScriptCompiler::CompileFunction(context, &source, parameters.size(),
                                               parameters.data());
  }
  const auto kept = state.own.find(id);
  auto* const cached = kept == state.own.end()
                           ? nullptr
                           : new v8::ScriptCompiler::CachedData(
                                 kept->second.data(), static_cast<int>(kept->second.size()));
  v8::ScriptCompiler::Source source(text, v8::ScriptOrigin(isolate, origin), cached);
  v8::Local<v8::Function> function;
  if (!v8::ScriptCompiler::CompileFunction(
           context, &source, parameters.size(), parameters.data(), 0, nullptr,
           cached ? v8::ScriptCompiler::kConsumeCodeCache : v8::ScriptCompiler::kNoCompileOptions)
           .ToLocal(&function))
    return {};
  // What another build of the script compiled is refused, and the new one written.
  if (!cached || cached->rejected) {
    state.saved.erase(id);
    state.unsaved[id].Reset(isolate, function);
  }
  return function;
}

void NodeCodeCache::Enable(const std::filesystem::path& folder, std::string_view flags) {
  State& state = GetState();
  const std::lock_guard hold(state.lock);
  state.file = folder / FileName(flags);
}

NodeCodeCache::ScopedEnvironment::ScopedEnvironment() { t_creating_environment = true; }

NodeCodeCache::ScopedEnvironment::~ScopedEnvironment() { t_creating_environment = false; }

void NodeCodeCache::Save() {
  State& state = GetState();
  std::vector<CompiledScript> scripts;
  {
    const std::lock_guard hold(state.lock);
    if (!state.isolate) return;
    const v8::HandleScope handles(state.isolate);
    for (const auto& [id, function] : state.unsaved) {
      const std::unique_ptr<v8::ScriptCompiler::CachedData> data(
          RealCreateCodeCache()(function.Get(state.isolate)));
      if (data && data->length > 0)
        scripts.push_back({id, std::vector<uint8_t>(data->data, data->data + data->length)});
      state.saved.insert(id);
    }
    state.unsaved.clear();
  }
  if (scripts.empty()) return;
  base::FileThread().PostTask([file = state.file, scripts = std::move(scripts)]() mutable {
    Write(file, std::move(scripts));
  });
}

}  // namespace ostrel
