#pragma once

#include <functional>
#include <string>

#include "ostrel/browser/api/trackable_object.h"
#include "platform/base/values.h"
#include "platform/content/browser_context.h"
#include "platform/net/cookie_store.h"

namespace ostrel::api {

// Reads and edits the cookies of one session.
class Cookies : public TrackableObject<Cookies> {
 public:
  static constexpr char kClassName[] = "Cookies";

  enum class Result { kSuccess, kFailure };

  static void BuildPrototype(vexbind::ObjectTemplateBuilder& prototype);

  static vexbind::Handle<Cookies> Create(v8::Isolate* isolate,
                                         content::BrowserContext& browser_context);

  explicit Cookies(content::BrowserContext& browser_context) : browser_context_(browser_context) {}

 private:
  void Get(const base::DictionaryValue& filter, std::function<void(Result, net::CookieList)> done);
  void Set(const base::DictionaryValue& details, std::function<void(Result)> done);
  void Remove(const GURL& url, const std::string& name, std::function<void()> done);

  net::CookieStore& store() const;

  content::BrowserContext& browser_context_;
};

}  // namespace ostrel::api
