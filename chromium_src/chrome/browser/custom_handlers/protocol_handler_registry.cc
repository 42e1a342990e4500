/*
 * Holds two maps by scheme: all registered handlers, and the default among them. A scheme with
 * registrations but no default is known yet not handled, which is how a denial is remembered.
 * Accepting, denying and removing change the maps first, then save, then notify, so callbacks see
 * the finished state. Each registration records whether the user, policy or both asked for it, and
 * only the user's are written back.
 */
#include "chromium_src/chrome/browser/custom_handlers/protocol_handler_registry.h"

#include <algorithm>

#include "chromium_src/chrome/common/pref_names.h"

namespace {

// Compares the handler alone, so the source flags do not matter.
auto Find(auto& registrations, const ProtocolHandler& handler) {
  return std::ranges::find_if(registrations,
                              [&](const auto& entry) { return entry.handler == handler; });
}

}  // namespace

void ProtocolHandlerRegistry::RegisterProfilePrefs(base::PrefRegistry& registry) {
  registry.Register(prefs::kRegisteredProtocolHandlers, base::ListValue());
  registry.Register(prefs::kIgnoredProtocolHandlers, base::ListValue());
  registry.Register(prefs::kPolicyRegisteredProtocolHandlers, base::ListValue());
  registry.Register(prefs::kPolicyIgnoredProtocolHandlers, base::ListValue());
  registry.Register(prefs::kCustomHandlersEnabled, true);
}

ProtocolHandlerRegistry::ProtocolHandlerRegistry(base::PrefService& prefs) : prefs_(prefs) {
  InitProtocolSettings();
}

void ProtocolHandlerRegistry::AcceptHandler(const ProtocolHandler& handler) {
  RegisterProtocolHandler(handler, Source::kUser);
  // Needs the registration above, because SetDefault moves an existing entry.
  SetDefault(handler);
  Save();
  NotifyChanged();
}

void ProtocolHandlerRegistry::DenyHandler(const ProtocolHandler& handler) {
  RegisterProtocolHandler(handler, Source::kUser);
  Save();
  NotifyChanged();
}

void ProtocolHandlerRegistry::RemoveHandler(const ProtocolHandler& handler) {
  // Also keeps the lookup below from creating an empty list for an unknown scheme.
  if (!IsRegistered(handler)) return;
  const std::string& scheme = handler.protocol();
  Registrations& registrations = registrations_[scheme];
  const auto entry = Find(registrations, handler);
  // Takes back the user's claim. If there was none, policy alone holds the entry and nothing
  // changes.
  if (!std::exchange(entry->by_user, false)) return;
  if (!entry->by_policy) registrations.erase(entry);

  if (registrations.empty()) {
    registrations_.erase(scheme);
    default_handlers_.erase(scheme);
  } else if (GetHandlerFor(scheme) == handler) {
    // SetDefault puts its handler first, so accepting A and then B leaves B, A, and removing B
    // makes A the default again. An entry that policy also holds is still in front and stays the
    // default.
    default_handlers_[scheme] = registrations.front().handler;
  }
  Save();
  NotifyChanged();
}

bool ProtocolHandlerRegistry::IsRegistered(const ProtocolHandler& handler) const {
  const auto found = registrations_.find(handler.protocol());
  return found != registrations_.end() && Find(found->second, handler) != found->second.end();
}

bool ProtocolHandlerRegistry::IsHandledProtocol(const std::string& scheme) const {
  return enabled_ && default_handlers_.contains(scheme);
}

ProtocolHandler ProtocolHandlerRegistry::GetHandlerFor(const std::string& scheme) const {
  const auto found = default_handlers_.find(scheme);
  return found == default_handlers_.end() ? ProtocolHandler() : found->second;
}

std::vector<std::string> ProtocolHandlerRegistry::GetRegisteredProtocols() const {
  std::vector<std::string> schemes;
  for (const auto& [scheme, registrations] : registrations_) schemes.push_back(scheme);
  return schemes;
}

void ProtocolHandlerRegistry::InitProtocolSettings() {
  enabled_ = prefs_.Get<bool>(prefs::kCustomHandlersEnabled);
  // Policy comes first, so a default in the user's list replaces one set by policy.
  RegisterProtocolHandlersFromPref(prefs::kPolicyRegisteredProtocolHandlers, Source::kPolicy);
  RegisterProtocolHandlersFromPref(prefs::kRegisteredProtocolHandlers, Source::kUser);
}

void ProtocolHandlerRegistry::RegisterProtocolHandlersFromPref(std::string_view key,
                                                               Source source) {
  for (const base::Value& entry : prefs_.Get<base::ListValue>(key)) {
    const auto handler = ProtocolHandler::Decode(entry);
    // A user entry that cannot be decoded is skipped here and so disappears from the preference at
    // the next Save.
    if (!handler) continue;
    RegisterProtocolHandler(*handler, source);
    if (base::Find<bool>(entry, "default") == true) SetDefault(*handler);
  }
}

void ProtocolHandlerRegistry::RegisterProtocolHandler(const ProtocolHandler& handler,
                                                      Source source) {
  Registrations& registrations = registrations_[handler.protocol()];
  auto entry = Find(registrations, handler);
  // New handlers go to the end. One named by both policy and the user keeps a single entry with
  // both flags set.
  if (entry == registrations.end()) entry = registrations.insert(entry, {handler});
  (source == Source::kUser ? entry->by_user : entry->by_policy) = true;
}

void ProtocolHandlerRegistry::SetDefault(const ProtocolHandler& handler) {
  default_handlers_[handler.protocol()] = handler;
  Registrations& registrations = registrations_[handler.protocol()];
  const auto entry = Find(registrations, handler);
  // Brings the entry to the front and keeps the order of the others: A, B, C with C as the default
  // becomes C, A, B.
  std::rotate(registrations.begin(), entry, entry + 1);
}

base::ListValue ProtocolHandlerRegistry::EncodeRegisteredHandlers() const {
  base::ListValue list;
  for (const auto& [scheme, registrations] : registrations_) {
    for (const Registration& entry : registrations) {
      // Entries held by policy alone are read from their own preference at each construction.
      if (!entry.by_user) continue;
      base::Value& encoded = list.emplace_back(entry.handler.Encode());
      if (GetHandlerFor(scheme) == entry.handler) encoded["default"] = true;
    }
  }
  return list;
}

void ProtocolHandlerRegistry::Save() {
  prefs_.Set(prefs::kRegisteredProtocolHandlers, EncodeRegisteredHandlers());
}
