/*
 * Translates between names and enum values by searching two constant tables from the front. A name
 * or number that fits nothing gives an empty optional, not a default. The type names also serve as
 * keys in the stored preferences, so renaming one would cut off what is stored under the old name.
 */
#include "halvek/browser/content_settings/content_settings_type.h"

#include <array>
#include <utility>

namespace halvek {
namespace {

using enum ContentSettingsType;

// The size must match the entries: one too few would leave a pair with an empty name that means
// kCookies. The values 0 to 23 without 17 make 23.
constexpr std::array<std::pair<std::string_view, ContentSettingsType>, 23> kTypes = {{
    {"cookies", kCookies},
    {"images", kImages},
    {"javascript", kJavaScript},
    {"plugins", kPlugins},
    {"popups", kPopups},
    {"geo", kGeolocation},
    {"notifications", kNotifications},
    {"auto_select_certificate", kAutoSelectCertificate},
    {"runInsecureContent", kMixedScript},
    {"mediastream_mic", kMediaStreamMic},
    {"mediastream_camera", kMediaStreamCamera},
    {"protocol_handlers", kProtocolHandlers},
    {"ppapi_broker", kPpapiBroker},
    {"automatic_downloads", kAutomaticDownloads},
    {"midi_sysex", kMidiSysex},
    {"ssl_cert_decisions", kSslCertDecisions},
    {"protected_media_identifiers", kProtectedMediaIdentifier},
    {"site_engagement", kSiteEngagement},
    {"durable_storage", kDurableStorage},
    {"usb_chooser_data", kUsbChooserData},
    {"bluetooth_guard", kBluetoothGuard},
    {"background_sync", kBackgroundSync},
    {"autoplay", kAutoplay},
}};

// "block" and "deny" both mean kBlock, so a setting does not lead back to a single name.
constexpr std::array<std::pair<std::string_view, ContentSetting>, 6> kSettings = {{
    {"default", ContentSetting::kDefault},
    {"allow", ContentSetting::kAllow},
    {"block", ContentSetting::kBlock},
    {"deny", ContentSetting::kBlock},
    {"session", ContentSetting::kSessionOnly},
    {"important", ContentSetting::kDetectImportantContent},
}};

}  // namespace

std::optional<ContentSettingsType> ContentSettingsTypeFromName(std::string_view name) {
  for (const auto& [its_name, type] : kTypes) {
    if (its_name == name) return type;
  }
  return std::nullopt;
}

// The view points at a literal, so it stays valid for the whole run.
std::string_view ContentSettingsTypeName(ContentSettingsType type) {
  for (const auto& [name, its_type] : kTypes) {
    if (its_type == type) return name;
  }
  return "unknown";
}

std::optional<ContentSetting> ContentSettingFromName(std::string_view name) {
  for (const auto& [its_name, setting] : kSettings) {
    if (its_name == name) return setting;
  }
  return std::nullopt;
}

std::optional<ContentSetting> ContentSettingFromNumber(int number) {
  // The enum has no gaps from 0 to 5, so each number in range is a setting; 3 gives kAsk, which
  // has no name above. A setting added at the end needs this bound moved.
  if (number < 0 || number > static_cast<int>(ContentSetting::kDetectImportantContent))
    return std::nullopt;
  return static_cast<ContentSetting>(number);
}

}  // namespace halvek
