#include "ostrel/common/asar/asar_util.h"
#include "ostrel/common/native_module.h"
#include "ostrel/common/node_code_cache.h"
#include "ostrel/common/node_embedding.h"
#include "ostrel/common/resources_path.h"
#include "vexbind/wrappable.h"

namespace vexbind {

template <>
struct Converter<asar::Archive::FileInfo> {
  static v8::Local<v8::Value> ToV8(v8::Isolate* isolate, const asar::Archive::FileInfo& info) {
    return Dictionary::CreateEmpty(isolate)
        .Set("size", info.size)
        .Set("unpacked", info.unpacked)
        .Set("offset", info.offset)
        .GetHandle();
  }
};

template <>
struct Converter<asar::Archive::Stats> {
  static v8::Local<v8::Value> ToV8(v8::Isolate* isolate, const asar::Archive::Stats& stats) {
    return Dictionary::CreateEmpty(isolate)
        .Set("size", stats.size)
        .Set("offset", stats.offset)
        .Set("isFile", stats.is_file)
        .Set("isDirectory", stats.is_directory)
        .Set("isLink", stats.is_link)
        .Set("executable", stats.executable)
        .GetHandle();
  }
};

}  // namespace vexbind

namespace ostrel::api {
namespace {

constexpr size_t kMaxScriptSize = size_t{16} << 20;

// An open archive. A query that fails answers false, as all do after "destroy".
class Archive : public vexbind::Wrappable<Archive> {
 public:
  static constexpr char kClassName[] = "Archive";

  static v8::Local<v8::Value> Create(v8::Isolate* isolate, const std::filesystem::path& path) {
    auto archive = std::make_unique<asar::Archive>(path);
    if (!archive->Init()) return v8::False(isolate);
    return Init(isolate, std::make_unique<Archive>(std::move(archive))).ToV8();
  }

  static void BuildPrototype(vexbind::ObjectTemplateBuilder& prototype) {
    prototype.SetProperty("path", &Archive::GetPath)
        .SetMethod("getFileInfo", &Archive::Query<&asar::Archive::GetFileInfo>)
        .SetMethod("stat", &Archive::Query<&asar::Archive::Stat>)
        .SetMethod("readdir", &Archive::Query<&asar::Archive::Readdir>)
        .SetMethod("realpath", &Archive::Query<&asar::Archive::Realpath>)
        .SetMethod("readlink", &Archive::Query<&asar::Archive::Readlink>)
        .SetMethod("copyFileOut", &Archive::Query<&asar::Archive::CopyFileOut>)
        .SetMethod("getFd", &Archive::GetFD)
        .SetMethod("destroy", &Archive::Close);
  }

  explicit Archive(std::unique_ptr<asar::Archive> archive)
      : path_(archive->path()), archive_(std::move(archive)) {}

 private:
  template <auto kQuery>
  v8::Local<v8::Value> Query(const std::filesystem::path& inner) {
    if (!archive_) return v8::False(isolate());
    const auto answer = std::invoke(kQuery, *archive_, inner);
    if (!answer) return v8::False(isolate());
    return vexbind::ConvertToV8(isolate(), *answer);
  }

  std::filesystem::path GetPath() const { return path_; }
  int GetFD() const { return archive_ ? archive_->GetFD() : -1; }
  void Close() { archive_.reset(); }

  const std::filesystem::path path_;
  std::unique_ptr<asar::Archive> archive_;
};

// Node cannot read these scripts yet. Empty when the script throws.
v8::Local<v8::Value> RunSupportScript(v8::Isolate* isolate, std::string_view name,
                                      std::span<v8::Local<v8::Value>> arguments) {
  const std::filesystem::path path = GetResourcesPath() / "lumeth.asar/common/asar" / name;
  const auto text = asar::ReadFileToString(path, kMaxScriptSize).contents;
  if (!text) throw vexbind::Error("Cannot read " + path.string());

  v8::Local<v8::String> parameters[] = {vexbind::StringToSymbol(isolate, "process"),
                                        vexbind::StringToSymbol(isolate, "require"),
                                        vexbind::StringToSymbol(isolate, "asar")};
  v8::Local<v8::Function> body;
  if (!NodeCodeCache::CompileFunction(isolate->GetCurrentContext(), "asar/" + std::string(name),
                                      vexbind::StringToV8(isolate, *text),
                                      vexbind::ConvertToV8(isolate, path),
                                      std::span(parameters, arguments.size()))
           .ToLocal(&body))
    return {};
  return vexbind::PerIsolateData::Current()->Call(body, v8::Undefined(isolate), arguments);
}

void InitAsarSupport(v8::Isolate* isolate, v8::Local<v8::Value> process,
                     v8::Local<v8::Value> require) {
  std::vector arguments = {process, require};
  arguments.push_back(RunSupportScript(isolate, "support.js", arguments));
  if (!arguments.back().IsEmpty()) RunSupportScript(isolate, "init.js", arguments);
}

void Initialize(vexbind::Dictionary& exports) {
  const bool in_browser = GetNodeProcess() == NodeProcess::kBrowser;
  exports.SetMethod("createArchive", &Archive::Create)
      .SetMethod("initAsarSupport", &InitAsarSupport)
      .Set("inBrowserProcess", in_browser)
      .Set("resourcesPath", GetResourcesPath());
}

const NativeModule kModule("ostrel_common_asar", &Initialize, NativeModule::Threads::kAny);

}  // namespace
}  // namespace ostrel::api
