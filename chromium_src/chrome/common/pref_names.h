#pragma once

namespace prefs {

// In the file "Preferences" of each context.
inline constexpr char kSelectFileLastDirectory[] = "selectfile.last_directory";
inline constexpr char kDownloadDefaultDirectory[] = "download.default_directory";
inline constexpr char kDevToolsFileSystemPaths[] = "devtools.file_system_paths";

// In the file "UserPrefs" of each profile.
inline constexpr char kAppState[] = "app_state";
inline constexpr char kContentSettings[] = "content_settings";
inline constexpr char kContentSettingsExceptions[] = "profile.content_settings.exceptions";
inline constexpr char kDefaultContentSettings[] = "profile.default_content_setting_values";
inline constexpr char kSavingBrowserHistoryDisabled[] = "history.saving_disabled";
inline constexpr char kAllowDeletingBrowserHistory[] = "history.deleting_enabled";
inline constexpr char kPartitionDefaultZoomLevel[] = "partition.default_zoom_level";
inline constexpr char kPartitionPerHostZoomLevels[] = "partition.per_host_zoom_levels";
inline constexpr char kPrintingEnabled[] = "printing.enabled";
inline constexpr char kPrintPreviewDisabled[] = "printing.print_preview_disabled";
inline constexpr char kPluginsAllowOutdated[] = "plugins.allow_outdated";
inline constexpr char kPluginsAlwaysAuthorize[] = "plugins.always_authorize";
inline constexpr char kRegisteredProtocolHandlers[] =
    "custom_handlers.registered_protocol_handlers";
inline constexpr char kIgnoredProtocolHandlers[] = "custom_handlers.ignored_protocol_handlers";
inline constexpr char kPolicyRegisteredProtocolHandlers[] =
    "custom_handlers.policy.registered_protocol_handlers";
inline constexpr char kPolicyIgnoredProtocolHandlers[] =
    "custom_handlers.policy.ignored_protocol_handlers";
inline constexpr char kCustomHandlersEnabled[] = "custom_handlers.enabled";
inline constexpr char kCredentialsEnableService[] = "credentials_enable_service";
inline constexpr char kCredentialsEnableAutosignin[] = "credentials_enable_autosignin";
inline constexpr char kAutofillEnabled[] = "autofill.enabled";

// In the file "Local State".
inline constexpr char kOsPasswordLastChanged[] = "password_manager.os_password_last_changed";
inline constexpr char kOsPasswordBlank[] = "password_manager.os_password_blank";

}  // namespace prefs
