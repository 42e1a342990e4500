#include "halvek/common/module_source_map.h"

#include "ostrel/common/asar/asar_util.h"
#include "platform/base/strings.h"
#include "platform/extensions/script_context.h"

namespace halvek {
namespace {

const std::string kCommonJs = "quarn/module_system/commonjs";
constexpr size_t kMaxSourceSize = size_t{64} << 20;

// Nothing for a name that would lead out of the roots.
std::optional<std::string> RelativePathOf(const std::string& name) {
  if (name.find('\0') != std::string::npos) return std::nullopt;
  std::vector<std::string> pieces;
  for (const std::string& written : base::Split(name, "/\\")) {
    const std::string_view piece = base::TrimWhitespace(written);
    if (piece == "..") {
      if (pieces.empty()) return std::nullopt;
      pieces.pop_back();
    } else if (piece != ".") {
      pieces.emplace_back(piece);
    }
  }
  std::erase(pieces, "");
  return base::Join(pieces, "/");
}

std::string Quote(std::string_view text) {
  std::string literal = "'";
  for (const char c : text) {
    if (c == '\n' || c == '\r')
      literal += c == '\n' ? "\\n" : "\\r";
    else if (c == '\'')
      literal += "\\'";
    else
      literal += c;
  }
  return literal + "'";
}

// The line break ends a comment on the module's last line.
std::string WrapAsCommonJs(const std::string& text, const std::string& relative_path) {
  return "const fn = function (require, module, console) { " + text + "\n };require('" + kCommonJs +
         "').require(fn, exports, " + Quote(relative_path) + ", this);";
}

}  // namespace

v8::Local<v8::String> ModuleSourceMap::GetSource(v8::Isolate* isolate,
                                                 const std::string& name) const {
  const auto path = RelativePathOf(name);
  const auto text = path ? FindSource(*path) : std::nullopt;
  if (!text) return {};
  return extensions::ToV8String(isolate, name == kCommonJs ? *text : WrapAsCommonJs(*text, *path));
}

bool ModuleSourceMap::Contains(const std::string& name) const {
  const auto path = RelativePathOf(name);
  return path && FindSource(*path);
}

std::optional<std::string> ModuleSourceMap::FindSource(const std::string& relative_path) const {
  const std::filesystem::path folder = relative_path;
  const bool has_extension = base::EqualsIgnoringCase(folder.extension().native(), ".js");
  const std::filesystem::path candidates[] = {relative_path + (has_extension ? "" : ".js"),
                                              folder / "index.js",
                                              folder / (relative_path + ".js")};
  for (const std::filesystem::path& root : roots_) {
    for (const std::filesystem::path& candidate : candidates) {
      if (auto text = asar::ReadFileToString(root / candidate, kMaxSourceSize).contents)
        return text;
    }
  }
  return std::nullopt;
}

}  // namespace halvek
