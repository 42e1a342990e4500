#include "ostrel/common/native_module.h"
#include "ostrel/common/vexbind_converters/image_converter.h"
#include "platform/ui/clipboard.h"

namespace ostrel::api {
namespace {

using TypeName = std::optional<std::string>;

ui::Clipboard Select(const TypeName& type) {
  return ui::Clipboard(type == "selection" ? ui::Clipboard::Type::kSelection
                                           : ui::Clipboard::Type::kCopyPaste);
}

std::vector<std::string> AvailableFormats(TypeName type) {
  return Select(type).ReadAvailableFormats();
}

bool Has(std::string format, TypeName type) { return Select(type).IsFormatAvailable(format); }

std::string Read(std::string format) { return ui::Clipboard().ReadData(format); }

void Write(vexbind::Dictionary data, TypeName type) {
  ui::Clipboard::Contents contents{.text = data.Get<std::string>("text"),
                                   .rtf = data.Get<std::string>("rtf"),
                                   .html = data.Get<std::string>("html"),
                                   .image = data.Get<gfx::Image>("image").value_or(gfx::Image())};
  const auto title = data.Get<std::string>("bookmark");
  if (title && contents.text) contents.bookmark = {.title = *title, .url = *contents.text};
  Select(type).Write(contents);
}

std::string ReadText(TypeName type) { return Select(type).ReadText(); }
void WriteText(std::string text, TypeName type) { Select(type).Write({.text = text}); }

std::string ReadRtf(TypeName type) { return Select(type).ReadRtf(); }
void WriteRtf(std::string text, TypeName type) { Select(type).Write({.rtf = text}); }

std::string ReadHtml(TypeName type) { return Select(type).ReadHtml(); }
void WriteHtml(std::string markup, TypeName type) { Select(type).Write({.html = markup}); }

vexbind::Dictionary ReadBookmark(v8::Isolate* isolate) {
  const auto [title, url] = ui::Clipboard().ReadBookmark();
  return vexbind::Dictionary::CreateEmpty(isolate).Set("title", title).Set("url", url);
}

void WriteBookmark(std::string title, std::string url, TypeName type) {
  Select(type).Write({.bookmark = ui::Clipboard::Bookmark{title, url}});
}

gfx::Image ReadImage(TypeName type) { return Select(type).ReadImage(); }
void WriteImage(gfx::Image image, TypeName type) { Select(type).Write({.image = image}); }

void Clear(TypeName type) { Select(type).Clear(); }

void Initialize(vexbind::Dictionary& exports) {
  exports.SetMethod("availableFormats", &AvailableFormats)
      .SetMethod("has", &Has)
      .SetMethod("read", &Read)
      .SetMethod("write", &Write)
      .SetMethod("readText", &ReadText)
      .SetMethod("writeText", &WriteText)
      .SetMethod("readRTF", &ReadRtf)
      .SetMethod("writeRTF", &WriteRtf)
      .SetMethod("readHTML", &ReadHtml)
      .SetMethod("writeHTML", &WriteHtml)
      .SetMethod("readBookmark", &ReadBookmark)
      .SetMethod("writeBookmark", &WriteBookmark)
      .SetMethod("readImage", &ReadImage)
      .SetMethod("writeImage", &WriteImage)
      .SetMethod("clear", &Clear)
      .SetMethod("readRtf", &ReadRtf)
      .SetMethod("writeRtf", &WriteRtf)
      .SetMethod("readHtml", &ReadHtml)
      .SetMethod("writeHtml", &WriteHtml);
}

const NativeModule kModule("ostrel_common_clipboard", &Initialize);

}  // namespace
}  // namespace ostrel::api
