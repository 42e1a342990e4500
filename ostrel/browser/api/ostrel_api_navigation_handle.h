#pragma once

#include <memory>

#include "platform/content/navigation_handle.h"
#include "vexbind/wrappable.h"

namespace ostrel::api {

// A script's view of one navigation. It turns invalid when that finishes or its page goes.
class NavigationHandle : public vexbind::Wrappable<NavigationHandle> {
 public:
  static constexpr char kClassName[] = "NavigationHandle";

  static void BuildPrototype(vexbind::ObjectTemplateBuilder& prototype);
  static vexbind::Handle<NavigationHandle> Create(v8::Isolate* isolate,
                                                  const content::NavigationHandle& navigation);

  explicit NavigationHandle(const content::NavigationHandle& navigation)
      : navigation_(navigation.lifetime.Weak(&navigation)) {}

 private:
  bool IsValid() const;

  // `reader` is a member of content::NavigationHandle, or a function of one.
  template <auto reader>
  v8::Local<v8::Value> Read() const;

  const std::weak_ptr<const content::NavigationHandle> navigation_;
};

}  // namespace ostrel::api
