/*
 * Keeps an object's id, copies it onto the native object that it wraps, and registers the object
 * for destruction by the main parts.
 */
#include "ostrel/browser/api/trackable_object.h"

#include "ostrel/browser/ostrel_browser_main_parts.h"

namespace ostrel::api {
namespace {

struct IDUserData {
  static constexpr std::string_view kUserDataKey = "TrackedObjectKey";
  int id;
};

}  // namespace

TrackableObjectBase::~TrackableObjectBase() {
  // Empty when Track never ran, and calling an empty std::function would throw.
  if (cleanup_) cleanup_();
}

void TrackableObjectBase::Track(int id, vexbind::WrappableBase& object) {
  weak_map_id_ = id;
  cleanup_ =
      OstrelBrowserMainParts::Get().RegisterDestructionCallback([&object] { object.Destroy(); });
}

void TrackableObjectBase::AttachAsUserData(base::SupportsUserData& wrapped) const {
  wrapped.SetUserData(std::make_unique<IDUserData>(weak_map_id_));
}

int TrackableObjectBase::GetIDFromWrappedClass(const base::SupportsUserData& wrapped) {
  const auto* const data = wrapped.GetUserData<IDUserData>();
  // 0 is no object's id, as InitWith counts from 1.
  return data ? data->id : 0;
}

}  // namespace ostrel::api
