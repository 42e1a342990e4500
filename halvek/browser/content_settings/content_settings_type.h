#pragma once

#include <optional>
#include <string_view>

namespace halvek {

// The engine's numbers, which stored maps keep. 17 is no longer in use.
enum class ContentSettingsType {
  kCookies = 0,
  kImages = 1,
  kJavaScript = 2,
  kPlugins = 3,
  kPopups = 4,
  kGeolocation = 5,
  kNotifications = 6,
  kAutoSelectCertificate = 7,
  kMixedScript = 8,
  kMediaStreamMic = 9,
  kMediaStreamCamera = 10,
  kProtocolHandlers = 11,
  kPpapiBroker = 12,
  kAutomaticDownloads = 13,
  kMidiSysex = 14,
  kSslCertDecisions = 15,
  kProtectedMediaIdentifier = 16,
  kSiteEngagement = 18,
  kDurableStorage = 19,
  kUsbChooserData = 20,
  kBluetoothGuard = 21,
  kBackgroundSync = 22,
  kAutoplay = 23,
};

enum class ContentSetting {
  kDefault = 0,
  kAllow = 1,
  kBlock = 2,
  kAsk = 3,
  kSessionOnly = 4,
  kDetectImportantContent = 5,
};

// Exact names, as scripts give them.
std::optional<ContentSettingsType> ContentSettingsTypeFromName(std::string_view name);
// "unknown" for a number that names none.
std::string_view ContentSettingsTypeName(ContentSettingsType type);
// Every name but "ask", which cannot be set.
std::optional<ContentSetting> ContentSettingFromName(std::string_view name);

// A setting as read from a stored map: nothing for a number that is none.
std::optional<ContentSetting> ContentSettingFromNumber(int number);

}  // namespace halvek
