#include <gtest/gtest.h>

#include "ostrel/common/extensions/ostrel_features.h"
#include "platform/base/command_line.h"

namespace extensions {
namespace {

using enum Availability;
using enum ContextType;
using Location = Extension::Location;
using Type = Extension::Type;

TEST(Features, TheRuntimesTables) {
  const Extension plain;
  const Extension component{.location = Location::kComponent};
  const Extension permitted{.manifest_keys = {"browser_action"},
                            .permissions = {"contentSettings"}};
  const Extension app{.type = Type::kPackagedApp, .permissions = {"contentSettings"}};
  const Extension stored{.permissions = {"storage", "webRequest"}};
  const struct {
    const char* feature;
    ContextType context;
    const char* url;
    const Extension* extension;
    Availability expected;
  } kCases[] = {
      {"ipcRenderer", kWebUI, "chrome://halvek/a", nullptr, kAvailable},
      {"ipcRenderer", kWebUI, "chrome://halvek.test/", nullptr, kInvalidUrl},
      {"ipcRenderer", kWebPage, "chrome://halvek/a", nullptr, kInvalidContext},
      {"ipcRenderer", kContentScript, "http://a.test/", &plain, kAvailable},
      {"remote", kContentScript, "chrome://halvek/a", &plain, kInvalidContext},
      {"contentSettings.get", kWebUI, "chrome://halvek/a", nullptr, kAvailable},
      {"contentSettings.get", kBlessedExtension, "", &plain, kNotPresent},
      {"contentSettings.get", kBlessedExtension, "", &app, kInvalidType},
      {"contentSettings.get", kBlessedExtension, "", &permitted, kAvailable},
      {"browserAction", kBlessedExtension, "", &plain, kNotPresent},
      {"browserAction", kBlessedExtension, "", &permitted, kAvailable},
      {"protocol", kBlessedExtension, "", &plain, kInvalidLocation},
      {"protocol", kUnblessedExtension, "", &component, kAvailable},
      // Any rule of a compound may pass; otherwise the first one's failure is the answer.
      {"webViewInternal", kWebUI, "chrome://halvek/a", nullptr, kAvailable},
      {"webViewInternal", kWebUI, "chrome://other/", nullptr, kInvalidContext},
      // Extensions' own namespaces, some only with their permission.
      {"runtime", kContentScript, "http://a.test/", &plain, kAvailable},
      {"runtime", kWebPage, "http://a.test/", nullptr, kInvalidContext},
      {"storage", kBlessedExtension, "", &plain, kNotPresent},
      {"storage", kContentScript, "http://a.test/", &stored, kAvailable},
      {"webRequest", kContentScript, "http://a.test/", &stored, kInvalidContext},
      {"management", kBlessedExtension, "", &plain, kAvailable},
      {"management.getAll", kBlessedExtension, "", &plain, kNotPresent},
  };
  const FeatureTables& tables = ostrel::GetFeatureTables();
  const base::CommandLine command_line;
  for (const auto& [name, context, url, extension, expected] : kCases) {
    const FeatureQuestion question{tables, command_line, context, GURL(url), extension};
    EXPECT_EQ(tables.GetFeature("api", name)->GetAvailability(question), expected) << name;
  }
}

TEST(Features, Conditions) {
  const std::string id(32, 'a');
  const std::string digest = "68F84A59A3CA2D0E5CB1646FBB164DA409B5D8F2";
  const Extension plain{.id = id};
  const Extension component{.id = id, .location = Location::kComponent};
  const Extension script{.id = "short", .type = Type::kUserScript};
  const Extension switched{.id = "named"};
  const struct {
    FeatureConditions conditions;
    const Extension* extension;
    Availability expected;
  } kCases[] = {
      {{.blacklist = {digest}}, &component, kFoundInBlacklist},
      {{.whitelist = {id}}, &plain, kAvailable},
      {{.whitelist = {"short"}}, &script, kNotFoundInWhitelist},
      {{.whitelist = {id}}, &switched, kAvailable},
      {{.whitelist = {"other"}, .min_manifest_version = 3}, &component, kAvailable},
      {{.whitelist = {"other"}, .component_auto_grant = false}, &component, kNotFoundInWhitelist},
      {{.dependencies = {"api:missing"}}, nullptr, kNotPresent},
      {{.extension_types = {Type::kExtension}}, &script, kAvailable},
      {{.session_types = {SessionType::kKiosk}}, nullptr, kAvailable},
      {{.session_types = {SessionType::kRegular}}, nullptr, kInvalidSessionType},
      {{.contexts = {kWebPage}}, nullptr, kInvalidUrl},
      {{.platforms = {Platform::kMac}}, nullptr, kInvalidPlatform},
      {{.min_manifest_version = 3}, &plain, kInvalidManifestVersion},
      {{.max_manifest_version = 1}, &plain, kInvalidManifestVersion},
      {{.command_line_switch = "one"}, nullptr, kAvailable},
      {{.command_line_switch = "two"}, nullptr, kAvailable},
      {{.command_line_switch = "three"}, nullptr, kMissingCommandLineSwitch},
      {{.channel = Channel::kBeta}, nullptr, kUnsupportedChannel},
  };
  const FeatureTables tables;
  const base::CommandLine command_line(std::vector<std::string>{
      "program", "--one=1", "--enable-two", "--three", "--whitelisted-extension-id=named"});
  for (const auto& test : kCases) {
    const FeatureQuestion question{.tables = tables,
                                   .command_line = command_line,
                                   .context = kWebPage,
                                   .url = GURL("http://a.test/"),
                                   .extension = test.extension,
                                   .session_type = SessionType::kAutoLaunchedKiosk};
    EXPECT_EQ(FeatureRule("rule", test.conditions).GetAvailability(question), test.expected)
        << "case " << &test - kCases;
  }
}

}  // namespace
}  // namespace extensions
