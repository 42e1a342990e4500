#include <gmock/gmock.h>

#include "ostrel/browser/net/ostrel_ssl_config_service.h"
#include "platform/net/host_mapping_rules.h"
#include "platform/net/proxy_config.h"

namespace net {
namespace {

TEST(ProxyConfig, ChoosesByScheme) {
  const struct {
    const char *rules, *url, *expected;
  } kCases[] = {
      {"", "http://a/", "DIRECT"},
      {"proxy", "https://a/", "PROXY proxy:80"},
      {"proxy:8080", "http://127.0.0.1/", "PROXY proxy:8080"},
      {"https://proxy:80, socks5://[::1] ,direct://", "http://a/",
       "HTTPS proxy:80;SOCKS5 [::1]:1080;DIRECT"},
      {"http://user:secret@proxy:81/", "http://a/", "PROXY proxy:81"},
      {"http=one:1; https=two:2", "https://a/", "PROXY two:2"},
      {"http=one:1; https=two:2", "ws://a/", "PROXY two:2"},
      {"http=one:1", "https://a/", "DIRECT"},
      {"http=one:1;socks=rest", "https://a/", "SOCKS rest:1080"},
      {"gopher://proxy, proxy:99999", "http://a/", "DIRECT"},
  };
  for (const auto& [rules, url, expected] : kCases)
    EXPECT_EQ(ToPacString(ProxyConfig::FromRules(rules, "").ApplyRules(GURL(url))), expected)
        << rules;
}

TEST(ProxyBypassRules, MatchHostsAddressesAndRanges) {
  const struct {
    const char *rules, *url;
    bool bypassed;
  } kCases[] = {
      {"", "http://localhost/", true},
      {"<-loopback>", "http://[::1]/", false},
      {"<-loopback>;localhost", "http://localhost/", true},
      {".Site.test", "http://www.site.test/", true},
      {".site.test", "http://site.test/", false},
      {"site.test", "http://website.test/", false},
      {"fd00::1", "http://[fd00::1]/", true},
      {"https://*.test:444", "https://a.test:444/", true},
      {"https://*.test:444", "https://a.test/", false},
      {"https://*.test", "http://a.test/", false},
      {"<local>", "http://intranet/", true},
      {"<local>", "http://intra.net/", false},
      {"10.0.0.1", "http://110.0.0.1/", false},
      {"[fd00:0::1]:81", "http://[fd00::1]:81/", true},
      {"10.0.0.0/9", "http://10.127.0.1/", true},
      {"10.0.0.0/9, 10.0.0.0/99", "http://10.128.0.1/", false},
  };
  for (const auto& [text, url, bypassed] : kCases) {
    ProxyBypassRules rules;
    rules.Add(text);
    EXPECT_EQ(rules.Matches(GURL(url)), bypassed) << text << " " << url;
  }
}

TEST(HostMappingRules, TakeTheFirstMappingUnlessExcluded) {
  const HostMappingRules rules("MAP *:443 secure:8443, nonsense, map *.test [::1], EXCLUDE real.*");
  EXPECT_EQ(rules.Rewrite({"a.test", 443}).ToString(), "secure:8443");
  EXPECT_EQ(rules.Rewrite({"a.test", 81}).ToString(), "[::1]:81");
  EXPECT_EQ(rules.Rewrite({"real.test", 443}).ToString(), "real.test:443");
}

TEST(OstrelSSLConfigService, SkipsWhatIsNoCipherSuite) {
  base::CommandLine command_line;
  command_line.AppendSwitch("cipher-suite-blacklist", "0x0005, 0XC02b ,,47,0x12345,0x-001,0x0004");
  EXPECT_THAT(ostrel::OstrelSSLConfigService(command_line).GetSSLConfig().disabled_cipher_suites,
              testing::ElementsAre(5, 0xc02b, 4));
}

}  // namespace
}  // namespace net
