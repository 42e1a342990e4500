#include "ostrel/browser/api/ostrel_api_cookies.h"

#include "ostrel/common/vexbind_converters/value_converter.h"
#include "platform/content/storage_partition.h"

namespace vexbind {

template <>
struct Converter<ostrel::api::Cookies::Result> {
  static v8::Local<v8::Value> ToV8(v8::Isolate* isolate, ostrel::api::Cookies::Result result) {
    if (result == ostrel::api::Cookies::Result::kSuccess) return v8::Null(isolate);
    return v8::Exception::Error(StringToV8(isolate, "Setting cookie failed"));
  }
};

template <>
struct Converter<net::Cookie> {
  static v8::Local<v8::Value> ToV8(v8::Isolate* isolate, const net::Cookie& cookie) {
    Dictionary record = Dictionary::CreateEmpty(isolate);
    record.Set("name", cookie.name)
        .Set("value", cookie.value)
        .Set("domain", cookie.domain)
        .Set("hostOnly", !cookie.domain.starts_with('.'))
        .Set("path", cookie.path)
        .Set("secure", cookie.secure)
        .Set("httpOnly", cookie.http_only)
        .Set("session", !cookie.expiry);
    if (cookie.expiry) record.Set("expirationDate", *cookie.expiry);
    return record.GetHandle();
  }
};

}  // namespace vexbind

namespace ostrel::api {
namespace {

std::string Text(const base::DictionaryValue& dictionary, std::string_view key) {
  return base::Find<std::string>(dictionary, key).value_or("");
}

// Whether `domain` is `wanted` or lies below it.
bool MatchesDomain(const std::string& wanted, const std::string& domain) {
  const auto dotted = [](const std::string& name) {
    return name.starts_with('.') ? name : "." + name;
  };
  return dotted(domain).ends_with(dotted(wanted));
}

bool MatchesCookie(const base::DictionaryValue& filter, const net::Cookie& cookie) {
  const auto equals = [&]<typename T>(std::string_view key, const T& value) {
    return base::Find<T>(filter, key).value_or(value) == value;
  };
  const auto domain = base::Find<std::string>(filter, "domain");
  return equals("name", cookie.name) && equals("path", cookie.path) &&
         equals("secure", cookie.secure) && equals("session", !cookie.expiry) &&
         (!domain || MatchesDomain(*domain, cookie.domain));
}

net::Cookie FromDetails(const base::DictionaryValue& details) {
  const auto expiry = base::Find<double>(details, "expirationDate");
  return {.name = Text(details, "name"),
          .value = Text(details, "value"),
          .domain = Text(details, "domain"),
          .path = Text(details, "path"),
          .secure = base::Find<bool>(details, "secure").value_or(false),
          .http_only = base::Find<bool>(details, "httpOnly").value_or(false),
          .expiry = expiry == 0 ? std::nullopt : expiry};
}

}  // namespace

void Cookies::BuildPrototype(vexbind::ObjectTemplateBuilder& prototype) {
  prototype.SetMethod("get", &Cookies::Get)
      .SetMethod("getAll", &Cookies::Get)
      .SetMethod("set", &Cookies::Set)
      .SetMethod("remove", &Cookies::Remove);
}

vexbind::Handle<Cookies> Cookies::Create(v8::Isolate* isolate,
                                         content::BrowserContext& browser_context) {
  return Init(isolate, std::make_unique<Cookies>(browser_context));
}

void Cookies::Get(const base::DictionaryValue& filter,
                  std::function<void(Result, net::CookieList)> done) {
  const auto answer = [filter, done](net::CookieList cookies) {
    std::erase_if(cookies, [&](const auto& cookie) { return !MatchesCookie(filter, cookie); });
    done(Result::kSuccess, std::move(cookies));
  };
  if (const std::string url = Text(filter, "url"); !url.empty())
    store().GetCookiesForURL(GURL(url), answer);
  else
    store().GetAllCookies(answer);
}

void Cookies::Set(const base::DictionaryValue& details, std::function<void(Result)> done) {
  store().SetCookie(GURL(Text(details, "url")), FromDetails(details),
                    [done](bool stored) { done(stored ? Result::kSuccess : Result::kFailure); });
}

void Cookies::Remove(const GURL& url, const std::string& name, std::function<void()> done) {
  store().DeleteCookie(url, name, std::move(done));
}

net::CookieStore& Cookies::store() const {
  return content::StoragePartition::Get(browser_context_).GetCookieStore();
}

}  // namespace ostrel::api
