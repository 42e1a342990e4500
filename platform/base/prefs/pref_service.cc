/*
 * Looks a preference up in its own store first, then in the underlay or, without one, in the
 * registry. A stored value counts only if it fits the registered default, on reading as on
 * writing. An overlay passes Set for other names down, and passes the underlay's notifications on
 * to its own observers.
 */
#include "platform/base/prefs/pref_service.h"

namespace base {
namespace {

bool Fits(const Value& value, const Value& default_value) {
  // JSON tells signed from unsigned integers; preferences do not.
  if (default_value.is_number_integer()) return value.is_number_integer();
  // An unregistered path has a null default, which nothing fits, so it can neither be set nor
  // found in the store.
  return !value.is_null() && value.type() == default_value.type();
}

}  // namespace

PrefService::PrefService(const PrefRegistry& registry, std::unique_ptr<PrefStore> store)
    : registry_(registry), store_(std::move(store)) {}

PrefService::PrefService(PrefService& underlay, Names overlay_names)
    : registry_(underlay.registry_),
      store_(std::make_unique<PrefStore>()),
      underlay_(&underlay),
      overlay_names_(std::move(overlay_names)),
      underlay_changes_(underlay.observers_.Add([this](std::string_view path) {
        // A value of the overlay's own hides the change below, so its observers see no difference.
        if (!FindUserValue(path)) observers_.Notify(path);
      })) {}

const Value& PrefService::GetValue(std::string_view path) const {
  if (const Value* value = FindUserValue(path)) return *value;
  return underlay_ ? underlay_->GetValue(path) : registry_.GetDefault(path);
}

void PrefService::Set(std::string_view path, Value value) {
  if (underlay_ && !overlay_names_.contains(path)) return underlay_->Set(path, std::move(value));
  if (!Fits(value, registry_.GetDefault(path))) return;

  // Compared before storing, while GetValue still gives the old value. With a default of 5 and
  // nothing stored, setting 5 stores it but notifies nobody.
  const bool changes = value != GetValue(path);
  // A value equal to the default is stored all the same: the default may be another next time.
  if (changes || !FindUserValue(path)) store_->Set(path, std::move(value));
  if (changes) observers_.Notify(path);
}

Subscription PrefService::Observe(std::string path, Task on_change) {
  return observers_.Add(
      [path = std::move(path), on_change = std::move(on_change)](std::string_view changed) {
        if (changed == path) on_change();
      });
}

const Value* PrefService::FindUserValue(std::string_view path) const {
  if (underlay_ && !overlay_names_.contains(path)) return nullptr;
  const Value& value = store_->Get(path);
  return Fits(value, registry_.GetDefault(path)) ? &value : nullptr;
}

}  // namespace base
