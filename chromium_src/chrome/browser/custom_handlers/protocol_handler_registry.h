#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "chromium_src/chrome/browser/custom_handlers/protocol_handler.h"
#include "platform/base/callback_list.h"
#include "platform/base/prefs/pref_service.h"

// The web sites that a profile has registered for URL schemes, and the default of each scheme.
// Every change is saved in the profile's preferences.
class ProtocolHandlerRegistry {
 public:
  static constexpr std::string_view kUserDataKey = "ProtocolHandlerRegistry";

  static void RegisterProfilePrefs(base::PrefRegistry& registry);

  explicit ProtocolHandlerRegistry(base::PrefService& prefs);

  // Registers the handler as the default of its scheme.
  void AcceptHandler(const ProtocolHandler& handler);
  // Only remembers it, so that the page's next request is not put to the user again.
  void DenyHandler(const ProtocolHandler& handler);
  // A handler that policy registered stays.
  void RemoveHandler(const ProtocolHandler& handler);

  bool IsRegistered(const ProtocolHandler& handler) const;
  // Whether URLs of the scheme go to a handler.
  bool IsHandledProtocol(const std::string& scheme) const;
  // The scheme's default, or the empty handler.
  ProtocolHandler GetHandlerFor(const std::string& scheme) const;
  // In alphabetical order.
  std::vector<std::string> GetRegisteredProtocols() const;

  [[nodiscard]] base::Subscription OnChanged(base::Task callback) {
    return change_callbacks_.Add(std::move(callback));
  }

 private:
  enum class Source { kUser, kPolicy };

  struct Registration {
    ProtocolHandler handler;
    bool by_user = false;
    bool by_policy = false;
  };
  using Registrations = std::vector<Registration>;

  void InitProtocolSettings();
  void RegisterProtocolHandlersFromPref(std::string_view key, Source source);
  void RegisterProtocolHandler(const ProtocolHandler& handler, Source source);
  void SetDefault(const ProtocolHandler& handler);
  base::ListValue EncodeRegisteredHandlers() const;
  void Save();
  void NotifyChanged() { change_callbacks_.Notify(); }

  base::PrefService& prefs_;
  bool enabled_ = true;
  // By scheme. No list is empty.
  std::map<std::string, Registrations> registrations_;
  std::map<std::string, ProtocolHandler> default_handlers_;
  base::CallbackList<> change_callbacks_;
};
