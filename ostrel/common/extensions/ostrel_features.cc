#include "ostrel/common/extensions/ostrel_features.h"

namespace ostrel {
namespace {

using extensions::FeatureConditions;
using extensions::FeatureProvider;
using extensions::ManifestFeatureRule;
using extensions::PermissionFeatureRule;
using Location = extensions::Extension::Location;
using enum extensions::Channel;
using enum extensions::ContextType;
using enum extensions::Extension::Type;

constexpr char kOwnPages[] = "chrome://halvek/*";
constexpr char kBookmarks[] = "chrome://bookmarks/*";
constexpr char kMediaRouter[] = "chrome://media-router/*";
constexpr char kOobe[] = "chrome://oobe/*";
constexpr char kSignin[] = "chrome://chrome-signin/*";

FeatureConditions ForExtensionsWith(std::string dependency) {
  return {.dependencies = {std::move(dependency)}, .contexts = {kBlessedExtension}};
}

FeatureConditions ForPages(std::vector<std::string> matches) {
  return {.contexts = {kWebUI}, .matches = std::move(matches), .channel = kStable};
}

FeatureConditions Internal(FeatureConditions rule) {
  rule.internal = true;
  return rule;
}

void PopulateAPIFeatures(FeatureProvider& table) {
  const std::vector own_pages_and_extensions{kWebUI, kContentScript, kBlessedExtension,
                                             kUnblessedExtension};
  const FeatureConditions for_own_pages_and_extensions{
      .contexts = own_pages_and_extensions, .matches = {kOwnPages}, .channel = kStable};

  table.Add("browserAction", {ForExtensionsWith("manifest:browser_action")});
  table.Add("contentSettings", {ForExtensionsWith("permission:contentSettings")});
  table.Add("contentSettings.get", {{.dependencies = {"permission:contentSettings"},
                                     .contexts = own_pages_and_extensions,
                                     .matches = {kOwnPages}}});
  table.Add("contextMenus", {ForExtensionsWith("permission:contextMenus")});
  table.Add("cookies", {ForExtensionsWith("permission:cookies")});
  table.Add(
      "guestViewInternal",
      {Internal(
           {.contexts = {kBlessedExtension, kWebUI}, .matches = {kOwnPages}, .channel = kStable}),
       Internal(ForPages({"chrome://cast/*", "chrome://extensions-frame/*", "chrome://extensions/*",
                          kSignin, kMediaRouter, kOobe}))});
  table.Add("ipcRenderer", {for_own_pages_and_extensions});
  table.Add("permissions", {{.extension_types = {kExtension, kLegacyPackagedApp, kPackagedApp},
                             .contexts = {kBlessedExtension},
                             .channel = kStable}});
  table.Add("privacy", {ForExtensionsWith("permission:privacy")});
  table.Add("protocol", {{.contexts = {kBlessedExtension, kUnblessedExtension},
                          .location = Location::kComponent,
                          .channel = kStable}});
  table.Add("remote", {ForPages({kOwnPages})});
  table.Add("tabViewInternal", {ForPages({kOwnPages})});
  table.Add("tabs", {{.extension_types = {kExtension, kLegacyPackagedApp},
                      .contexts = {kBlessedExtension, kServiceWorker},
                      .channel = kStable},
                     ForPages({kBookmarks})});
  table.Add("webFrame", {for_own_pages_and_extensions});

  // What extensions' own scripts are given.
  const FeatureConditions for_extensions{.contexts = {kBlessedExtension, kContentScript},
                                         .channel = kStable};
  const auto with = [](FeatureConditions rule, std::string dependency) {
    rule.dependencies.push_back(std::move(dependency));
    return rule;
  };
  const FeatureConditions for_pages{.contexts = {kBlessedExtension}, .channel = kStable};
  table.Add("extension", {for_extensions});
  table.Add("i18n", {for_extensions});
  table.Add("runtime", {for_extensions});
  table.Add("storage", {with(for_extensions, "permission:storage")});
  table.Add("management", {for_pages});
  table.Add("management.getAll", {with(for_pages, "permission:management")});
  table.Add("webRequest", {with(for_pages, "permission:webRequest")});
  table.Add("webRequestInternal", {Internal({.contexts = {kBlessedExtension}, .channel = kStable}),
                                   Internal(ForPages({kOwnPages, kSignin, kMediaRouter, kOobe}))});
  table.Add("webViewInternal",
            {Internal(ForExtensionsWith("permission:webview")),
             Internal(ForPages({kSignin, kMediaRouter, kOobe})), Internal(ForPages({kOwnPages}))});
  table.Add("webViewRequest", {ForExtensionsWith("permission:webview"),
                               ForPages({kOwnPages, kSignin, kMediaRouter, kOobe})});
  table.Add("windows", {ForExtensionsWith("api:tabs"), ForPages({kBookmarks})});
}

void PopulateManifestFeatures(FeatureProvider& table) {
  table.Add<ManifestFeatureRule>("browser_action",
                                 {{.extension_types = {kExtension}, .channel = kStable}});
}

void PopulatePermissionFeatures(FeatureProvider& table) {
  const auto add = [&](const char* name, std::vector<extensions::Extension::Type> types) {
    table.Add<PermissionFeatureRule>(name, {{.extension_types = types, .channel = kStable}});
  };
  add("contentSettings", {kExtension, kLegacyPackagedApp});
  add("contextMenus", {kExtension, kLegacyPackagedApp, kPackagedApp});
  add("cookies", {kExtension, kLegacyPackagedApp});
  add("privacy", {kExtension, kLegacyPackagedApp});
  add("webview", {kPackagedApp});
  for (const char* name : {"management", "storage", "webRequest", "webRequestBlocking"})
    add(name, {kExtension, kLegacyPackagedApp, kPackagedApp});
}

}  // namespace

const extensions::FeatureTables& GetFeatureTables() {
  static const extensions::FeatureTables tables = [] {
    extensions::FeatureTables made;
    PopulateAPIFeatures(made.AddTable("api"));
    PopulateManifestFeatures(made.AddTable("manifest"));
    PopulatePermissionFeatures(made.AddTable("permission"));
    return made;
  }();
  return tables;
}

}  // namespace ostrel
