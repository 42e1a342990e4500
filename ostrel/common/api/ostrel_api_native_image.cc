#include "ostrel/common/api/ostrel_api_native_image.h"

#include <node_buffer.h>

#include "ostrel/common/asar/asar_util.h"
#include "ostrel/common/native_module.h"
#include "ostrel/common/vexbind_converters/gfx_converter.h"
#include "ostrel/common/vexbind_converters/image_converter.h"
#include "platform/base/strings.h"
#include "platform/base/url_util.h"

namespace ostrel::api {
namespace {

// Far more than any icon or picture needs, and still a size that decodes in good time.
constexpr size_t kMaxFileSize = size_t{64} << 20;

constexpr std::pair<const char*, float> kScaleSuffixes[] = {
    {"@2x", 2},      {"@3x", 3},        {"@1x", 1},        {"@4x", 4},
    {"@5x", 5},      {"@1.25x", 1.25f}, {"@1.33x", 1.33f}, {"@1.4x", 1.4f},
    {"@1.5x", 1.5f}, {"@1.8x", 1.8f},   {"@2.5x", 2.5f}};

float GetScaleFactor(std::string_view lower_case_stem) {
  for (const auto& [suffix, scale] : kScaleSuffixes) {
    if (lower_case_stem.ends_with(suffix)) return scale;
  }
  return 1;
}

void AddFile(gfx::Image& image, const std::filesystem::path& path, float scale) {
  const auto bytes = asar::ReadFileToString(path, kMaxFileSize).contents;
  if (bytes) image.AddRepresentation(*bytes, scale);
}

gfx::Image LoadEveryScale(const std::filesystem::path& path) {
  gfx::Image image;
  const std::string stem = base::ToLowerAscii(path.stem().string());
  AddFile(image, path, GetScaleFactor(stem));
  if (base::MatchesWildcard(stem, "*@*x")) return image;

  for (const auto& [suffix, scale] : kScaleSuffixes) {
    const std::string name = path.stem().string() + suffix + path.extension().string();
    AddFile(image, path.parent_path() / name, scale);
  }
  return image;
}

gfx::Image CreateFromBuffer(v8::Local<v8::ArrayBufferView> buffer, std::optional<float> scale) {
  gfx::Image image;
  image.AddRepresentation({node::Buffer::Data(buffer.As<v8::Value>()), buffer->ByteLength()},
                          scale.value_or(1));
  return image;
}

gfx::Image CreateFromDataURL(const GURL& url) {
  gfx::Image image;
  const std::optional<base::DataURL> parsed = base::ParseDataURL(url);
  if (parsed && parsed->mime_type == "image/png") {
    image.AddRepresentation(parsed->data, 1, {gfx::ImageFormat::kPng});
  } else if (parsed && parsed->mime_type == "image/jpeg") {
    image.AddRepresentation(parsed->data, 1, {gfx::ImageFormat::kJpeg});
  }
  return image;
}

v8::Local<v8::Value> ToBuffer(v8::Isolate* isolate, std::string_view bytes) {
  return node::Buffer::Copy(isolate, bytes.data(), bytes.size()).FromMaybe(v8::Local<v8::Object>());
}

int64_t EstimateMemory(const gfx::Image& image) {
  return int64_t{4} * image.size().width * image.size().height;
}

void Initialize(vexbind::Dictionary& exports) {
  exports.SetMethod("createEmpty", &NativeImage::CreateEmpty)
      .SetMethod("createFromPath", &NativeImage::CreateFromPath)
      .SetMethod("createFromBuffer", &CreateFromBuffer)
      .SetMethod("createFromDataURL", &CreateFromDataURL);
}

const NativeModule kModule("ostrel_common_native_image", &Initialize);

}  // namespace

void NativeImage::BuildPrototype(vexbind::ObjectTemplateBuilder& prototype) {
  prototype.SetMethod("toPNG", &NativeImage::ToPNG)
      .SetMethod("toJPEG", &NativeImage::ToJPEG)
      .SetMethod("toBitmap", &NativeImage::ToBitmap)
      .SetMethod("getBitmap", &NativeImage::ToBitmap)
      .SetMethod("getNativeHandle", [] { throw vexbind::Error("Not implemented"); })
      .SetMethod("toDataURL", &NativeImage::ToDataURL)
      .SetMethod("isEmpty", &NativeImage::IsEmpty)
      .SetMethod("getSize", &NativeImage::GetSize)
      .SetMethod("setTemplateImage", [](bool) {})
      .SetMethod("isTemplateImage", [] { return false; })
      .SetMethod("toPng", &NativeImage::ToPNG)
      .SetMethod("toJpeg", &NativeImage::ToJPEG);
}

vexbind::Handle<NativeImage> NativeImage::Create(v8::Isolate* isolate, gfx::Image image) {
  return Init(isolate, std::make_unique<NativeImage>(std::move(image)));
}

vexbind::Handle<NativeImage> NativeImage::CreateEmpty(v8::Isolate* isolate) {
  return Create(isolate, {});
}

vexbind::Handle<NativeImage> NativeImage::CreateFromPath(v8::Isolate* isolate,
                                                         const std::filesystem::path& path) {
  // An archive does not know "..".
  const std::filesystem::path file = path.lexically_normal();
  if (!base::EqualsIgnoringCase(file.extension().string(), ".ico")) {
    return Create(isolate, LoadEveryScale(file));
  }
  const auto bytes = asar::ReadFileToString(file, kMaxFileSize).contents;
  return Create(isolate, gfx::Image::FromIconFile(bytes.value_or("")));
}

// The wrapper is tiny, so the collector would not hurry unless it knew of the pixels.
void NativeImage::AfterInit() {
  isolate()->AdjustAmountOfExternalAllocatedMemory(EstimateMemory(image_));
}

void NativeImage::WillDestroy() {
  isolate()->AdjustAmountOfExternalAllocatedMemory(-EstimateMemory(image_));
}

v8::Local<v8::Value> NativeImage::ToPNG() const { return ToBuffer(isolate(), image_.ToPng()); }

v8::Local<v8::Value> NativeImage::ToJPEG(int quality) const {
  return ToBuffer(isolate(), image_.ToJpeg(quality));
}

v8::Local<v8::Value> NativeImage::ToBitmap() const {
  return ToBuffer(isolate(), image_.ToPixels());
}

std::string NativeImage::ToDataURL() const {
  return "data:image/png;base64," + base::Base64Encode(image_.ToPng());
}

}  // namespace ostrel::api
