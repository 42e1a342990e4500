#include "halvek/common/url_bindings.h"

#include "halvek/common/gurl_wrapper.h"
#include "platform/base/url_util.h"
#include "platform/extensions/module_system.h"
#include "platform/extensions/script_context.h"

namespace halvek {
namespace {

constexpr char kUrlRequired[] = "`url` is a required field";

v8::Local<v8::Object> CreateUnescapeRules(const extensions::ScriptContext& context) {
  using Rule = base::UnescapeRule;
  constexpr std::pair<const char*, Rule::Type> kRules[] = {
      {"NONE", Rule::NONE},
      {"NORMAL", Rule::NORMAL},
      {"SPACES", Rule::SPACES},
      {"PATH_SEPARATORS", Rule::PATH_SEPARATORS},
      {"URL_SPECIAL_CHARS_EXCEPT_PATH_SEPARATORS", Rule::URL_SPECIAL_CHARS_EXCEPT_PATH_SEPARATORS},
      {"SPOOFING_AND_CONTROL_CHARS", Rule::SPOOFING_AND_CONTROL_CHARS},
      {"REPLACE_PLUS_WITH_SPACE", Rule::REPLACE_PLUS_WITH_SPACE}};
  const v8::Local<v8::Object> rules = v8::Object::New(context.isolate());
  for (const auto& [name, value] : kRules)
    context.Define(rules, name, vexbind::ConvertToV8(context.isolate(), value), v8::ReadOnly);
  return rules;
}

}  // namespace

v8::Local<v8::Object> URLBindings::CreateApiObject(extensions::ScriptContext& context) {
  const v8::Local<v8::Object> api = context.module_system().CreateNativeObject(
      "quarn_url", std::make_unique<URLBindings>(context),
      {{"new", "New"}, {"formatForDisplay", "FormatForDisplay"}, {"parse", "Parse"}});
  context.Define(api, "unescapeRules", CreateUnescapeRules(context), v8::ReadOnly);
  return api;
}

URLBindings::URLBindings(extensions::ScriptContext& context) : ObjectBackedNativeHandler(context) {
  RouteFunction("New", &URLBindings::New);
  RouteFunction("FormatForDisplay", &URLBindings::FormatForDisplay);
  RouteFunction("Parse", &URLBindings::Parse);
}

v8::Local<v8::Value> URLBindings::New(Arguments arguments) {
  if (arguments.size() != 1) throw Failure{kUrlRequired};
  const auto url = ToURL(arguments[0]);
  if (!url) return {};
  return GURLWrapper::Create(isolate(), *url).ToV8();
}

v8::Local<v8::Value> URLBindings::Parse(Arguments arguments) {
  if (arguments.size() != 1) throw Failure{kUrlRequired};
  const auto url = ToURL(arguments[0]);
  if (!url) return {};
  auto fields = vexbind::Dictionary::CreateEmpty(isolate());
  if (!url->is_valid()) return fields.GetHandle();

  if (url->has_username())
    fields.Set("auth", url->username() + (url->has_password() ? ':' + url->password() : ""));
  return fields.Set("hash", url->has_ref() ? '#' + url->ref() : "")
      .Set("hostname", url->host())
      .Set("host", url->host() + (url->has_port() ? ':' + url->port() : ""))
      .Set("href", url->spec())
      .Set("path", url->PathForRequest())
      .Set("pathname", url->path())
      .Set("port", url->port())
      .Set("protocol", url->scheme() + ':')
      .Set("query", url->query())
      .Set("search", url->has_query() ? '?' + url->query() : "")
      .Set("origin", url->GetOrigin().spec())
      .GetHandle();
}

v8::Local<v8::Value> URLBindings::FormatForDisplay(Arguments arguments) {
  if (arguments.empty()) throw Failure{kUrlRequired};
  const auto url = ToURL(arguments[0]);
  if (!url) return {};
  std::optional<uint32_t> rules = base::UnescapeRule::NONE;
  if (arguments.size() > 1) rules = vexbind::ConvertFromV8<uint32_t>(isolate(), arguments[1]);
  if (!rules) throw Failure{"`unescape_rules` has an invalid value"};
  return vexbind::ConvertToV8(isolate(), base::FormatUrlForDisplay(*url, *rules));
}

std::optional<GURL> URLBindings::ToURL(v8::Local<v8::Value> value) const {
  v8::Local<v8::String> text;
  if (!value->ToString(context().v8_context()).ToLocal(&text)) return std::nullopt;
  return GURL(extensions::ToText(isolate(), text).c_str());  // Up to the first NUL.
}

}  // namespace halvek
