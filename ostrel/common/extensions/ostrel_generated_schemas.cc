#include "ostrel/common/extensions/ostrel_generated_schemas.h"

#include <utility>

namespace ostrel {
namespace {

constexpr std::pair<std::string_view, std::string_view> kSchemas[] = {
    {"tabViewInternal", R"({"namespace":"tabViewInternal","functions":[)"
                        R"({"name":"getTabID","type":"function","parameters":[)"
                        R"({"type":"integer","name":"instanceId"},)"
                        R"({"type":"function","name":"callback","parameters":[)"
                        R"({"name":"tabID","type":"integer"}]}]}]})"},
    {"ipcRenderer",
     R"({"namespace":"ipcRenderer","functions":[{"name":"send","type":"function"},)"
     R"({"name":"sendSync","type":"function"},{"name":"sendToHost","type":"function"},)"
     R"({"name":"on","type":"function"},{"name":"once","type":"function"},)"
     R"({"name":"emit","type":"function"}]})"},
    {"webFrame",
     R"({"namespace":"webFrame","functions":[)"
     R"({"name":"setGlobal","type":"function","parameters":[{"type":"string","name":"path"},)"
     R"({"type":"any","name":"value"}]},)"
     R"({"name":"setZoomLevel","type":"function","parameters":[)"
     R"({"type":"number","name":"level"}]},)"
     R"({"name":"setZoomLevelLimits","type":"function","parameters":[)"
     R"({"type":"number","name":"minimumLevel"},{"type":"number","name":"maximumLevel"}]},)"
     R"({"name":"setPageScaleLimits","type":"function","parameters":[)"
     R"({"type":"number","name":"minScale"},{"type":"number","name":"maxScale"}]},)"
     R"({"name":"executeJavaScript","type":"function","parameters":[)"
     R"({"type":"string","name":"code"}]}]})"},
    {"remote",
     R"({"namespace":"remote","functions":[{"name":"getCurrentWindow","type":"function"}]})"},
};

}  // namespace

std::string_view OstrelGeneratedSchemas::Get(std::string_view name) {
  for (const auto& [name_space, schema] : kSchemas) {
    if (name_space == name) return schema;
  }
  return {};
}

}  // namespace ostrel
