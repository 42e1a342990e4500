#include "chromium_src/chrome/browser/custom_handlers/protocol_handler_registry.h"

#include <gtest/gtest.h>

#include "chromium_src/chrome/common/pref_names.h"

namespace {

class ProtocolHandlerRegistryTest : public testing::Test {
 protected:
  ProtocolHandlerRegistryTest() { ProtocolHandlerRegistry::RegisterProfilePrefs(pref_registry_); }

  base::Value Saved() const { return prefs_.GetValue(prefs::kRegisteredProtocolHandlers); }

  const ProtocolHandler a_{"MailTo", GURL("https://a.test/?to=%s")};
  const ProtocolHandler b_{"mailto", GURL("https://b.test/?to=%s")};
  base::PrefRegistry pref_registry_;
  base::PrefService prefs_{pref_registry_, std::make_unique<base::PrefStore>()};
};

TEST_F(ProtocolHandlerRegistryTest, TheLastAcceptedHandlerIsTheDefaultUntilItIsRemoved) {
  ProtocolHandlerRegistry registry(prefs_);
  registry.AcceptHandler(a_);
  registry.AcceptHandler(b_);
  EXPECT_EQ(Saved(), base::ParseJson(R"([
      {"protocol": "mailto", "url": "https://b.test/?to=%s", "default": true},
      {"protocol": "mailto", "url": "https://a.test/?to=%s"}])"));
  EXPECT_EQ(ProtocolHandlerRegistry(prefs_).GetHandlerFor("mailto"), b_);

  registry.RemoveHandler(b_);
  EXPECT_EQ(registry.GetHandlerFor("mailto"), a_);
  registry.RemoveHandler(a_);
  EXPECT_FALSE(registry.IsHandledProtocol("mailto"));
  EXPECT_TRUE(registry.GetRegisteredProtocols().empty());
  EXPECT_EQ(Saved(), base::ListValue());
}

TEST_F(ProtocolHandlerRegistryTest, ADeniedHandlerIsRememberedButNotUsed) {
  ProtocolHandlerRegistry(prefs_).DenyHandler(a_);
  const ProtocolHandlerRegistry registry(prefs_);
  EXPECT_TRUE(registry.IsRegistered(a_));
  EXPECT_FALSE(registry.IsHandledProtocol("mailto"));
}

TEST_F(ProtocolHandlerRegistryTest, AHandlerFromPolicyOutlastsItsRemovalAndIsNotSaved) {
  prefs_.Set(prefs::kPolicyRegisteredProtocolHandlers,
             base::ListValue{7, {{"protocol", "irc"}}, a_.Encode()});
  ProtocolHandlerRegistry registry(prefs_);
  registry.AcceptHandler(a_);
  registry.RemoveHandler(a_);
  EXPECT_TRUE(registry.IsRegistered(a_));
  EXPECT_EQ(registry.GetRegisteredProtocols(), std::vector<std::string>{"mailto"});
  EXPECT_EQ(Saved(), base::ListValue());
}

TEST_F(ProtocolHandlerRegistryTest, HandlesNothingWhenDisabled) {
  prefs_.Set(prefs::kCustomHandlersEnabled, false);
  ProtocolHandlerRegistry registry(prefs_);
  registry.AcceptHandler(a_);
  EXPECT_FALSE(registry.IsHandledProtocol("mailto"));
}

TEST(ProtocolHandlerTest, PutsTheEscapedUrlInPlaceOfTheFirstPlaceholder) {
  const ProtocolHandler handler("xmpp", GURL("https://a.test/?to=%s&b=%s"));
  EXPECT_EQ(handler.TranslateUrl(GURL("xmpp:a b@c")).spec(),
            "https://a.test/?to=xmpp%3Aa+b%40c&b=%s");
}

TEST(ProtocolHandlerTest, WebPagesMayClaimOnlyListedSchemesAndTheirOwn) {
  for (const std::string_view scheme : {"mailto", "MailTo", "xmpp", "web+notes", "WEB+Notes"})
    EXPECT_TRUE(ProtocolHandler::IsWebScheme(scheme)) << scheme;
  for (const std::string_view scheme : {"", "http", "https", "file", "chrome", "javascript", "web+",
                                        "web+a1", "web+a-b", "web+é", "mailto:", "xmpp "})
    EXPECT_FALSE(ProtocolHandler::IsWebScheme(scheme)) << scheme;
}

}  // namespace
