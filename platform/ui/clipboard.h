#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/image.h"

namespace ui {

// One of the desktop's clipboards. Formats are MIME types; what is not there reads as empty.
class Clipboard {
 public:
  enum class Type { kCopyPaste, kSelection };

  struct Bookmark {
    std::string title;
    std::string url;
  };

  struct Contents {
    std::optional<std::string> text;
    std::optional<Bookmark> bookmark;
    std::optional<std::string> rtf;
    std::optional<std::string> html;
    gfx::Image image;
  };

  explicit Clipboard(Type type = Type::kCopyPaste) : type_(type) {}

  std::vector<std::string> ReadAvailableFormats() const;
  bool IsFormatAvailable(const std::string& format) const;
  std::string ReadData(const std::string& format) const;
  std::string ReadText() const;
  std::string ReadRtf() const;
  // Only the copied fragment, where the writer marked one.
  std::string ReadHtml() const;
  Bookmark ReadBookmark() const;
  gfx::Image ReadImage() const;

  // Replaces all that the clipboard holds, unless `contents` has nothing.
  void Write(const Contents& contents);
  void Clear();

 private:
  const Type type_;
};

}  // namespace ui
