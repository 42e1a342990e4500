#pragma once

#include "platform/base/gurl.h"
#include "vexbind/wrappable.h"

namespace halvek {

// What `quarn.url.new` answers: one URL, which never changes.
class GURLWrapper : public vexbind::Wrappable<GURLWrapper> {
 public:
  static constexpr char kClassName[] = "GURL";

  static vexbind::Handle<GURLWrapper> Create(v8::Isolate* isolate, GURL url);
  static void BuildPrototype(vexbind::ObjectTemplateBuilder& prototype);

  explicit GURLWrapper(GURL url) : url_(std::move(url)) {}

 private:
  // Answers what a method of the URL does. A URL in the answer gets a wrapper of its own.
  template <auto kMethod, typename... Parameters>
  v8::Local<v8::Value> Ask(Parameters... arguments) const;

  const GURL url_;
};

}  // namespace halvek
